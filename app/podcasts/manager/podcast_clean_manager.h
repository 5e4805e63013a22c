#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class PodcastService;

// The feeds that the last clean-up deleted: none before the first one.
class PodcastCleanManager : public AsyncManager<std::optional<QStringList>> {
public:
    explicit PodcastCleanManager(LazyService<PodcastService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastCleanManager> fromServices(ServiceRegistry& services);

    // Deletes the data of every unsubscribed podcast, and with `reclaimDiskSpace` compacts the
    // database file afterwards. Answers the deleted feeds; none on failure, which goes into
    // the state.
    QCoro::Task<QStringList> clean(bool reclaimDiskSpace);

protected:
    QCoro::Task<std::optional<QStringList>> build(Ref& ref) override;

private:
    LazyService<PodcastService> service_;
};

inline const Provider<PodcastCleanManager> podcastCleanManagerProvider{
    "podcastCleanManagerProvider", Lifetime::keepAlive, &PodcastCleanManager::fromServices};
