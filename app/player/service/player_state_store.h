#pragma once

#include "common/data/audio.h"
#include "player/data/duration.h"
#include "player/data/player_change.h"
#include "player/data/player_message.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class PlayerDao;

// What the player keeps across runs. Any value may be missing.
struct SavedPlayerState {
    std::optional<Audio> audio;
    std::optional<Duration> position;
    std::optional<Duration> duration;
    std::optional<double> volume;
    std::optional<double> rate;
};

// The saved player state and the podcast positions, written and read through the player
// DAO. Keeps the positions in memory and publishes LastPositionsChange; reports storage
// failures on `message`.
class PlayerStateStore : public QObject {
    Q_OBJECT
public:
    explicit PlayerStateStore(std::shared_ptr<PlayerDao> dao, QObject* parent = nullptr);
    ~PlayerStateStore() override;

    // --- Saved state -----------------------------------------------------------------------
    // Failures are logged only: the player goes on without the saved state.
    QCoro::Task<void> saveState(SavedPlayerState state);
    // What can be read; an unreadable rate reads as 1.
    QCoro::Task<SavedPlayerState> loadState();
    QCoro::Task<void> wipeState();

    // --- Podcast positions ------------------------------------------------------------------
    const QHash<QString, Duration>& lastPositions() const { return lastPositions_; }
    std::optional<Duration> lastPosition(const std::optional<QString>& url) const;
    QCoro::Task<void> loadLastPositions();
    QCoro::Task<void> addLastPosition(QString url, Duration position);
    // True: each episode's position becomes its duration (played); false: positions cleared.
    QCoro::Task<void> toggleAudiosProgress(QList<Audio> audios, bool value);
    QCoro::Task<void> clearAllLastPositions();

Q_SIGNALS:
    void changed(const PlayerChange& change);
    void message(const PlayerMessage& message);

private:
    void publishFailure(const QString& text);

    std::shared_ptr<PlayerDao> dao_;
    QHash<QString, Duration> lastPositions_;
};
