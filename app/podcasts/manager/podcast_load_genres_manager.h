#pragma once

#include "common/data/podcast_genre.h"
#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"

#include <QList>

#include <memory>

class PodcastService;

// The genres that the active podcast directory offers. Kept: the list stays until
// loadGenres() asks again (after a switch of the directory).
class PodcastLoadGenresManager : public AsyncManager<QList<PodcastGenre>> {
public:
    explicit PodcastLoadGenresManager(LazyService<PodcastService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastLoadGenresManager> fromServices(ServiceRegistry& services);

    // Loading, then the directory's genres (or the error); answers the list, empty on failure.
    QCoro::Task<QList<PodcastGenre>> loadGenres();

protected:
    QCoro::Task<QList<PodcastGenre>> build(Ref& ref) override;

private:
    LazyService<PodcastService> service_;
};

inline const Provider<PodcastLoadGenresManager> podcastLoadGenresManagerProvider{
    "podcastLoadGenresManagerProvider", Lifetime::keepAlive,
    &PodcastLoadGenresManager::fromServices};
