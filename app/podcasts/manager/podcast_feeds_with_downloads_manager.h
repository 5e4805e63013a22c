#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "podcasts/data/ordered_string_set.h"

// The feeds that have downloaded episodes, for the collection's downloads-only filter. The
// first build of a run loads the downloads (nothing is known of them before); afterwards it
// follows the podcast service's set as downloads finish and are deleted. Dropped when
// nothing watches it.
class PodcastFeedsWithDownloadsManager : public AsyncManager<OrderedStringSet> {
protected:
    QCoro::Task<OrderedStringSet> build(Ref& ref) override;
};

inline const Provider<PodcastFeedsWithDownloadsManager> podcastFeedsWithDownloadsManagerProvider{
    "podcastFeedsWithDownloadsManagerProvider", Lifetime::autoDispose};
