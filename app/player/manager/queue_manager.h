#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The play queue. Inserts, moves and removals edit the queue in place, so the new
// state compares equal to the old one: every change notifies.
class QueueManager : public PlayerChangeMirror<Queue, QueueChange> {
public:
    explicit QueueManager(LazyService<PlayerService> player)
        : PlayerChangeMirror(std::move(player)) {
        setNotifyOnEverySet(true);
    }

    QCoro::Task<void> playNext() { return service()->playNext(); }
    QCoro::Task<void> playPrevious() { return service()->playPrevious(); }
    QCoro::Task<void> insertIntoQueue(QList<Audio> audios) {
        return service()->insertIntoQueue(std::move(audios));
    }
    // `newIndex` counts positions before the entry is taken out (0 to the length).
    QCoro::Task<void> moveAudioInQueue(int oldIndex, int newIndex) {
        return service()->moveAudioInQueue(oldIndex, newIndex);
    }
    QCoro::Task<void> remove(Audio audio) { return service()->remove(std::move(audio)); }
    void clearQueue() { service()->clearQueue(); }

protected:
    Queue current(const PlayerService& s) const override { return s.queue(); }
};

inline const Provider<QueueManager> queueManagerProvider{
    "queueManagerProvider", Lifetime::keepAlive, &QueueManager::fromServices<QueueManager>};
