/*
 * Maps a filter to its translated label; a value outside the enumerators falls through to an empty
 * string.
 */
#include "podcasts/data/podcast_episode_filter.h"

#include "l10n/app_localizations.h"

QString localize(PodcastEpisodeFilter filter, const AppLocalizations& l10n) {
    switch (filter) {
        case PodcastEpisodeFilter::title:
            return l10n.title();
        case PodcastEpisodeFilter::description:
            return l10n.description();
    }
    return {};
}
