#pragma once

#include <QString>

class AppLocalizations;

// An error that knows the sentence the user reads for it. Feature exceptions that have a
// message of their own in the catalogue derive from it, for example:
//   SearchTimeoutException -> searchTimeoutMessage
//   PodcastFailedException -> podcastFailedHostLookup when its message contains "host lookup",
//     else podcastEpisodesNotFound for status 404, else its own message
//   LoadTagsFailedException -> radioBrowserLoadingTagsFailed,
//   LoadTagsTimeoutException -> radioBrowserLoadingTagsTimeouted,
//   RadioBrowserServerUnavailableException -> radioBrowserServerUnavailable,
//   RadioBrowserApiNotConnectedException -> radioBrowserServerNotConnected,
//   LookUpRadioBrowserHostsException -> lookUpRadioBrowserHostsFailed,
//   FindRadioBrowserHostsTimeoutException -> lookUpRadioBrowserHostsTimouted,
//   PodcastSearchNotSuccessfulException -> podcastSearchNotSuccessfull,
//   FindEpisodesTimeoutException -> findEpisodesTimeoutMessage,
//   FetchOnlineLyricsTimeoutException -> fetchingLyricsOnlineTimeoutMessage,
//   ImageLoadException with an HTTP status -> errorDetails(status code),
//   PlayAnywhereBadAudiosException -> emptyPlaylist / albumNotFound / stationNotFound /
//     noPodcastFound / nothingFound by its page type.
// The shared network failures of platform/ cannot derive from it; ObjectX maps them.
class LocalizedError {
public:
    virtual ~LocalizedError() = default;
    virtual QString localizedMessage(const AppLocalizations& l10n) const = 0;
};
