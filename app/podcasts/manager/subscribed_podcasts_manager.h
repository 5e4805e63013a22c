#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "podcasts/data/ordered_string_set.h"

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class PodcastService;

// The feed URLs of the subscribed podcasts, ordered by podcast name (side panel, collection,
// subscribe buttons). Lives as long as the scope.
class SubscribedPodcastsManager : public AsyncManager<OrderedStringSet> {
public:
    explicit SubscribedPodcastsManager(LazyService<PodcastService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<SubscribedPodcastsManager> fromServices(ServiceRegistry& services);

    // Loading, then the set read again (or the error).
    QCoro::Task<void> refresh();
    // Subscribes or unsubscribes the feed, then reads the set again without a loading state.
    // An unsubscribed feed's managers are dropped, since its rows are gone. A failure of the
    // toggle leaves the state as it was and reaches the caller.
    QCoro::Task<void> togglePodcastSubscription(QString feedUrl);

protected:
    QCoro::Task<OrderedStringSet> build(Ref& ref) override;

private:
    LazyService<PodcastService> service_;
};

inline const Provider<SubscribedPodcastsManager> subscribedPodcastsManagerProvider{
    "subscribedPodcastsManagerProvider", Lifetime::keepAlive,
    &SubscribedPodcastsManager::fromServices};
