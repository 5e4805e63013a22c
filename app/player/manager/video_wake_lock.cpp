#include "player/manager/video_wake_lock.h"

#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/wake_lock_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/is_video_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/service/player_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
const QString kWakeLockTag = u"VideoWakeLock"_s;
}

VideoWakeLock::VideoWakeLock(StateScope& scope, std::shared_ptr<WakeLockPlugin> lock,
                             QObject* parent)
    : QObject(parent), lock_(std::move(lock)) {
    audio_ = scope.watch(currentAudioManagerProvider, [this] { refresh(); });
    isVideo_ = scope.watch(isVideoManagerProvider, [this] { refresh(); });
    isPlaying_ = scope.watch(playPauseManagerProvider, [this] { refresh(); });
    if (auto* player = scope.services().peek<PlayerService>()) {
        connect(player, &PlayerService::changed, this, [this](const PlayerChange& change) {
            // The manager keeps its last value through a stop; the next playing change, even
            // one to the same value, ends the stop.
            if (std::holds_alternative<ResetChange>(change))
                stopped_ = true;
            else if (std::holds_alternative<IsPlayingChange>(change))
                stopped_ = false;
            else
                return;
            refresh();
        });
        // The player stops answering as it shuts down: let go before that.
        connect(player, &PlayerService::shuttingDown, this, [this] {
            shutDown_ = true;
            refresh();
        });
    }
    refresh();
}

VideoWakeLock::~VideoWakeLock() {
    if (held_ && lock_) detachLogged(lock_->disable(), kWakeLockTag);
}

void VideoWakeLock::refresh() {
    wanted_ = !shutDown_ && !stopped_ && audio_.state().has_value() && isVideo_.state() &&
              isPlaying_.state();
    apply();
}

void VideoWakeLock::apply() {
    if (busy_ || held_ == wanted_ || !lock_) return;
    busy_ = true;
    // One call at a time: a pause while the lock is being taken releases it right after.
    auto run = [](QPointer<VideoWakeLock> self,
                  std::shared_ptr<WakeLockPlugin> lock) -> QCoro::Task<void> {
        while (self && self->held_ != self->wanted_) {
            const bool take = self->wanted_;
            self->held_ = take;
            if (take)
                co_await lock->enable();
            else
                co_await lock->disable();
        }
        if (self) self->busy_ = false;
    };
    detachLogged(run(QPointer<VideoWakeLock>(this), lock_), kWakeLockTag);
}
