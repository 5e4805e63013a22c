#pragma once

#include "player/persistence/player_dao.h"

#include <memory>

class Database;

// PlayerDao over the application database: the player-state row (id 1) and the
// position columns of the episode table. Rows of episodes are only updated, never added.
class DatabasePlayerDao : public PlayerDao {
public:
    explicit DatabasePlayerDao(std::shared_ptr<Database> database);

    QCoro::Task<void> setPlayerState(PlayerStateRecord state) override;
    QCoro::Task<PlayerStateRecord> getPlayerState() override;
    QCoro::Task<void> deletePlayerState() override;
    QCoro::Task<QHash<QString, Duration>> getLastPositions() override;
    QCoro::Task<void> addLastPosition(QString url, Duration position) override;
    QCoro::Task<void> addLastPositions(QList<Audio> audios) override;
    QCoro::Task<void> deleteLastPositions(QList<Audio> audios) override;
    QCoro::Task<void> resetAllLastPositions() override;

private:
    std::shared_ptr<Database> database_;
};
