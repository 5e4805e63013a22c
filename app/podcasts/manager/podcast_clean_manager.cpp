#include "podcasts/manager/podcast_clean_manager.h"

#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

QCoro::Task<std::optional<QStringList>> PodcastCleanManager::build(Ref&) {
    co_return std::nullopt;
}

std::shared_ptr<PodcastService> PodcastCleanManager::service() {
    if (!service_) service_ = ServiceRegistry::instance().get<PodcastService>();
    return service_;
}

QCoro::Task<QStringList> PodcastCleanManager::clean(bool reclaimDiskSpace) {
    QPointer<PodcastCleanManager> self(this);
    auto podcasts = service();
    setLoading();
    QStringList deleted;
    std::exception_ptr error;
    try {
        auto deleting = podcasts->deleteUnsubscribedPodcastData();
        deleted = (co_await std::move(deleting)).values();
        auto& registry = ServiceRegistry::instance();
        if (self && registry.isRegistered<PodcastFeedManagerDrops>()) {
            auto drops = registry.get<PodcastFeedManagerDrops>();
            for (const QString& feedUrl : deleted) drops->dropAll(self->ref(), feedUrl);
        }
        if (reclaimDiskSpace) {
            auto compacting = podcasts->reclaimDiskSpace();
            co_await std::move(compacting);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (self) self->setError(error);
        co_return QStringList{};
    }
    if (self) self->setData(deleted);
    co_return deleted;
}
