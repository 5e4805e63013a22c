#pragma once

#include "platform/clock.h"
#include "player/data/duration.h"
#include "player/data/player_change.h"
#include "player/data/player_message.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class PlayerEngine;

// Pauses the engine once a chosen time has passed. Publishes TimerChange while it is set
// or dropped, and the user's text when it fires or is cancelled.
class PauseTimer : public QObject {
    Q_OBJECT
public:
    explicit PauseTimer(std::shared_ptr<PlayerEngine> engine, Clock* clock = nullptr,
                        QObject* parent = nullptr);
    ~PauseTimer() override;

    bool isRunning() const { return timer_ != nullptr; }
    // Starts, replaces or (with no duration) cancels the timer.
    void set(std::optional<Duration> duration, QString message);
    // Drops a running timer without a word: the player is going away.
    void discard() { timer_.reset(); }

Q_SIGNALS:
    void changed(const PlayerChange& change);
    void message(const PlayerMessage& message);

private:
    void onFired(QString text);

    std::shared_ptr<PlayerEngine> engine_;
    Clock& clock_;
    std::unique_ptr<ClockTimer> timer_;
};
