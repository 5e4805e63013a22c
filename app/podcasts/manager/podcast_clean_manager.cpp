/*
 * Runs the clean-up of unsubscribed podcasts and publishes how it went. The path through clean()
 * is loading, deletion by the service, a drop of the managers that show each deleted feed,
 * optional compacting, and last the data or the error. Until the first clean-up the state is
 * nullopt, which differs from an empty list: that one means a run that deleted nothing.
 */
#include "podcasts/manager/podcast_clean_manager.h"

#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/podcast_feed_managers.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

QCoro::Task<std::optional<QStringList>> PodcastCleanManager::build(Ref&) {
    co_return std::nullopt;
}

std::unique_ptr<PodcastCleanManager> PodcastCleanManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<PodcastCleanManager>(LazyService<PodcastService>::in(services));
}

QCoro::Task<QStringList> PodcastCleanManager::clean(bool reclaimDiskSpace) {
    // The manager can be destroyed during either co_await, so later uses of it go through this
    // pointer.
    QPointer<PodcastCleanManager> self(this);
    auto podcasts = service_.get();
    setLoading();
    QStringList deleted;
    std::exception_ptr error;
    try {
        auto deleting = podcasts->deleteUnsubscribedPodcastData();
        deleted = (co_await std::move(deleting)).values();
        if (self && self->mounted())
            for (const QString& feedUrl : deleted)
                invalidatePodcastFeedManagers(self->ref().scope(), feedUrl);
        // Nothing deleted, nothing to reclaim: the clean-up runs at every start, and
        // compacting rewrites the whole file (a large library's too) while the first page
        // waits for its rows.
        if (reclaimDiskSpace && !deleted.isEmpty()) {
            auto compacting = podcasts->reclaimDiskSpace();
            co_await std::move(compacting);
        }
    } catch (...) {
        // Also reached when compacting fails after a deletion that worked: the caller then gets an
        // empty list and the state the error.
        error = std::current_exception();
    }
    if (error) {
        if (self) self->setError(error);
        co_return QStringList{};
    }
    if (self) self->setData(deleted);
    co_return deleted;
}
