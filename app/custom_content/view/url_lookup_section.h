#pragma once

#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;

// A field for a web address and a search button, enabled while the text is an http or
// https address with a host. A lookup that fails toasts its message while the section is
// still shown.
class UrlLookupSection : public QWidget {
    Q_OBJECT

public:
    QLineEdit* field() const { return field_; }
    QPushButton* searchButton() const { return search_; }

protected:
    UrlLookupSection(const QString& label, QWidget* parent);
    // Adds a widget between the field and the button, `spaceAbove` under the field.
    void addMiddle(QWidget* widget, int spaceAbove = 0);
    // The lookup for the trimmed address; returns the text of a toast, or none.
    virtual QCoro::Task<std::optional<QString>> lookup(QString url) = 0;

private:
    QCoro::Task<void> run();

    QLineEdit* field_;
    QPushButton* search_;
};
