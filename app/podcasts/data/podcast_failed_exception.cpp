/*
 * Carries a failed request's text inside std::runtime_error and turns it into a sentence for the
 * user.
 */
#include "podcasts/data/podcast_failed_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

PodcastFailedException::PodcastFailedException(Kind kind, QString message, int status)
    : std::runtime_error(message.toStdString()), kind_(kind), status_(status) {}

// The text is tested before the status, so a lookup failure wins even over 404.
QString PodcastFailedException::localizedMessage(const AppLocalizations& l10n) const {
    if (message().contains(u"host lookup"_s, Qt::CaseInsensitive))
        return l10n.podcastFailedHostLookup();
    if (status_ == 404) return l10n.podcastEpisodesNotFound();
    return message();
}
