#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// Turns SIGTERM and SIGINT (session logout, Ctrl+C) into a close request of the main window,
// so the usual shutdown sequence saves the state before the process ends.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QWidget* window);
    ~TerminationSignals() override;

private:
    static void handle(int signal);
    void onSignal();

    QPointer<QWidget> window_;
    QSocketNotifier* notifier_ = nullptr;
};
