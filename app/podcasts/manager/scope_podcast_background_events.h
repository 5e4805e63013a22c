#pragma once

#include "platform/state/subscription.h"
#include "podcasts/manager/podcast_background_events.h"

#include <vector>

class StateScope;

// The shell's background handlers over the podcast managers of a scope: the downloads, the
// update runs and the clean-ups, and the podcast service for short infos. Listening builds
// the managers.
class ScopePodcastBackgroundEvents : public PodcastBackgroundEvents {
public:
    explicit ScopePodcastBackgroundEvents(StateScope& scope);
    ~ScopePodcastBackgroundEvents() override;

    QCoro::Task<std::optional<PodcastShortInfo>> getPodcastShortInfo(QString feedUrl) override;
    QCoro::Task<QStringList> clean(bool reclaimDiskSpace) override;

private:
    StateScope& scope_;
    std::vector<Subscription> subscriptions_;
};
