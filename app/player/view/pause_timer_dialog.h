#pragma once

#include <QDateTime>
#include <QFrame>
#include <QTime>

#include <functional>

class ServiceRegistry;
class StateScope;

class QPushButton;
class QTimeEdit;

// Chooses the time of day at which playback pauses. It starts at the present time; OK sets
// the timer to the next moment the clock shows the chosen time, Cancel cancels any timer.
class PauseTimerDialog : public QFrame {
    Q_OBJECT
public:
    explicit PauseTimerDialog(StateScope& scope, QWidget* parent = nullptr);

    QTime chosenTime() const { return chosen_; }
    QTimeEdit* timeEdit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Where the present moment (local time) comes from, looked up in `services`; the
    // system's time when none is registered.
    struct Now {
        std::function<QDateTime()> read;
    };
    static QDateTime now(ServiceRegistry& services);

private:
    void cancel();
    void confirm();

    StateScope& scope_;
    QTime chosen_;
    QTimeEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
