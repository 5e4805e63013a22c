/*
 * Decides how the mark-as-done action looks and stores the mark when pressed. press() checks
 * neither the duration nor a running toggle, so honouring Look::enabled is up to the caller.
 */
#include "podcasts/view/episode_mark_down_button.h"

#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/audio_progress_manager.h"

#include <chrono>

using namespace Qt::StringLiterals;

bool EpisodeMarkDownButton::isDone(const Audio& episode, std::optional<Duration> storedPosition) {
    if (!episode.durationMs() || !storedPosition) return false;
    const qint64 duration = qint64(*episode.durationMs());
    // Anything finer than a millisecond is cut off and the match is exact: with a duration of
    // 1800000, neither 1799999 nor 1800001 counts as done.
    return std::chrono::duration_cast<std::chrono::milliseconds>(*storedPosition).count() ==
           duration;
}

EpisodeMarkDownButton::Look EpisodeMarkDownButton::look(const Audio& episode,
                                                        std::optional<Duration> storedPosition,
                                                        bool isCurrent, bool isToggling) {
    const auto& l10n = AppLocalizations::of();
    const bool done = isDone(episode, storedPosition);
    Look look;
    look.enabled = episode.durationMs().has_value() && !isToggling;
    look.selected = done;
    // A done episode that is also the current one stays selected but loses the green.
    look.green = done && !isCurrent;
    look.tooltip =
        episode.durationMs() ? l10n.markEpisodeAsDone() : l10n.podcastDoesNotSendEpisodeDuration();
    return look;
}

void EpisodeMarkDownButton::press(StateScope& scope, const Audio& episode) {
    detachLogged(scope.read(audioProgressManagerProvider).toggleAudiosProgress({episode}, true),
                 u"EpisodeMarkDownButton"_s);
}
