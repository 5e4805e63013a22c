#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QTextBrowser;
class StateScope;

// The change log of the installed version, shown once after an update. Both buttons count
// the notes as read; "Sponsor Me" also opens the sponsor page.
class PatchNotesDialog : public QWidget {
    Q_OBJECT
public:
    explicit PatchNotesDialog(bool bottomSheet = false, QWidget* parent = nullptr);

    QTextBrowser* text() const { return text_; }
    bool failed() const { return failed_; }

    // Opens it over `context`'s window; ends when it closes.
    static QCoro::Task<void> show(StateScope& scope, QWidget* context);

private:
    QTextBrowser* text_ = nullptr;
    bool bottomSheet_;
    bool failed_ = false;
};
