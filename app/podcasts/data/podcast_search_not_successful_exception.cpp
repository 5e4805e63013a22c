/*
 * Supplies the translated sentence that stands in for the exception's fixed English text.
 */
#include "podcasts/data/podcast_search_not_successful_exception.h"

#include "l10n/app_localizations.h"

QString PodcastSearchNotSuccessfulException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.podcastSearchNotSuccessfull();
}
