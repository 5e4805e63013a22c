/*
 * Picks the label of an episode's play button and carries out its press. `isCurrent` decides both:
 * another episode's callback waits until the current position is saved, while the current episode
 * is paused or resumed. The work is detached, so a press returns without waiting for it to finish.
 */
#include "podcasts/view/podcast_tile_play_button.h"

#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "podcasts/service/podcast_service.h"

using namespace Qt::StringLiterals;

namespace {

const QString kPlayButtonTag = u"PodcastTilePlayButton"_s;

QCoro::Task<void> podcastPlayAfterSaving(CurrentAudioManager* current,
                                         std::function<void()> onPlay) {
    // Saving comes first because `onPlay` may replace the current audio, whose position would then
    // be lost.
    auto saving = current->safeCurrentAudioPosition();
    co_await std::move(saving);
    if (onPlay) onPlay();
}

}  // namespace

QString PodcastTilePlayButton::label(bool isCurrent, bool isPlaying) {
    const auto& l10n = AppLocalizations::of();
    if (!isCurrent) return l10n.playAll();
    return isPlaying ? l10n.pause() : l10n.play();
}

void PodcastTilePlayButton::press(StateScope& scope, const Audio& episode, bool isCurrent,
                                  std::function<void()> onPlay) {
    // Without a registered service the duration is not stored, and the press still goes on.
    if (auto podcasts = ServiceRegistry::instance().peek<PodcastService>())
        detachLogged(podcasts->updateAudioDuration(episode), kPlayButtonTag);
    if (!isCurrent) {
        detachLogged(
            podcastPlayAfterSaving(&scope.read(currentAudioManagerProvider), std::move(onPlay)),
            kPlayButtonTag);
        return;
    }
    auto& playPause = scope.read(playPauseManagerProvider);
    detachLogged(playPause.state() ? playPause.pause() : playPause.resume(), kPlayButtonTag);
}
