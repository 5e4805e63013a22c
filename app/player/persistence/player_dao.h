#pragma once

#include "common/data/audio.h"
#include "player/data/duration.h"
#include "player/data/player_state_record.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// The saved player state (one row) and the podcast positions (columns of the episode
// table). Every call runs on the database's own thread; failures reach the awaiting caller.
class PlayerDao {
public:
    virtual ~PlayerDao() = default;

    // Writes the one row, replacing all five values (absent ones are stored as null).
    virtual QCoro::Task<void> setPlayerState(PlayerStateRecord state) = 0;
    // The one row; all fields absent when there is none.
    virtual QCoro::Task<PlayerStateRecord> getPlayerState() = 0;
    virtual QCoro::Task<void> deletePlayerState() = 0;

    // Episode URL to last position, for episodes whose position is above zero.
    virtual QCoro::Task<QHash<QString, Duration>> getLastPositions() = 0;
    // Sets the position (whole milliseconds) of the episode rows with this URL.
    virtual QCoro::Task<void> addLastPosition(QString url, Duration position) = 0;
    // In one batch: for each audio, duration and position of its rows both set to its duration.
    virtual QCoro::Task<void> addLastPositions(QList<Audio> audios) = 0;
    // Position 0 for the rows of the audios' URLs.
    virtual QCoro::Task<void> deleteLastPositions(QList<Audio> audios) = 0;
    virtual QCoro::Task<void> resetAllLastPositions() = 0;
};
