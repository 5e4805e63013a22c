#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "podcasts/data/ordered_string_set.h"

// The feeds that carry an update mark, in the order they were marked. Update runs drop it
// so that it reads the marks again.
class PodcastUpdatedFeedsManager : public AsyncManager<OrderedStringSet> {
protected:
    QCoro::Task<OrderedStringSet> build(Ref& ref) override;
};

inline const Provider<PodcastUpdatedFeedsManager> podcastUpdatedFeedsManagerProvider{
    "podcastUpdatedFeedsManagerProvider"};
