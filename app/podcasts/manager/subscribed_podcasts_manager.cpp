/*
 * Holds the subscribed feeds and toggles subscriptions. The service owns the truth: after a change
 * the whole set is read again instead of being edited here, and guard() takes that reading.
 */
#include "podcasts/manager/subscribed_podcasts_manager.h"

#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "podcasts/manager/podcast_feed_managers.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

std::unique_ptr<SubscribedPodcastsManager> SubscribedPodcastsManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<SubscribedPodcastsManager>(LazyService<PodcastService>::in(services));
}

QCoro::Task<OrderedStringSet> SubscribedPodcastsManager::build(Ref&) {
    return service_->getSubscribedPodcasts();
}

QCoro::Task<void> SubscribedPodcastsManager::refresh() {
    setLoading();
    auto service = service_.get();
    auto reading = [service] { return service->getSubscribedPodcasts(); };
    co_await guard(reading);
}

QCoro::Task<void> SubscribedPodcastsManager::togglePodcastSubscription(QString feedUrl) {
    QPointer<SubscribedPodcastsManager> self(this);
    auto service = service_.get();
    auto toggling = service->togglePodcastSubscription(feedUrl);
    co_await std::move(toggling);
    // The new status is asked for rather than worked out from the old state, which may be stale or
    // still loading.
    auto asking = service->isPodcastSubscribed(feedUrl);
    const bool subscribed = co_await std::move(asking);
    // The toggle is already done by now; without a mounted manager only the showing of it is
    // skipped.
    if (!self || !self->mounted()) co_return;
    // Only an unsubscribe drops the feed's managers; a new subscription leaves them as they are.
    if (!subscribed) invalidatePodcastFeedManagers(ref().scope(), feedUrl);
    auto reading = [service] { return service->getSubscribedPodcasts(); };
    co_await guard(reading);
}
