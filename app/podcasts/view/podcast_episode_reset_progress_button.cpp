/*
 * Turns the replay action of an episode tile into a progress change for that single episode, run
 * as a detached task; the caller has to say whether a change is already running.
 */
#include "podcasts/view/podcast_episode_reset_progress_button.h"

#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/audio_progress_manager.h"

using namespace Qt::StringLiterals;

bool PodcastEpisodeResetProgressButton::isEnabled(const Audio& episode, bool isToggling) {
    return episode.url().has_value() && !isToggling;
}

void PodcastEpisodeResetProgressButton::press(StateScope& scope, const Audio& episode) {
    detachLogged(scope.read(audioProgressManagerProvider).toggleAudiosProgress({episode}, false),
                 u"PodcastEpisodeResetProgressButton"_s);
}
