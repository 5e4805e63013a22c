#pragma once

#include <QPushButton>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>

// Opens the project's new-issue page in the browser, prefilled with a title and a report
// template holding the error and its trace.
class ErrorReportButton : public QPushButton {
    Q_OBJECT
public:
    explicit ErrorReportButton(std::exception_ptr error, QString stackTrace = {},
                               QWidget* parent = nullptr);
    // For errors known only by their text.
    ErrorReportButton(QString errorText, QString stackTrace, QWidget* parent = nullptr);

    // The project's new-issue page.
    static QUrl issuePage();
    // "fix: " and the error's text up to its first ":".
    static QString reportTitle(const QString& errorText);
    static QString reportBody(const QString& errorText, const QString& stackTrace);
    static QUrl reportUrl(const QString& errorText, const QString& stackTrace);
    // Query strings and user names of addresses in the text are cut: they may hold tokens.
    static QString redactAddresses(const QString& text);

private:
    void init();
    QString errorText_;
    QString stackTrace_;
};
