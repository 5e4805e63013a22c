/*
 * Fetches the genre list from the service, once when built and again on each loadGenres() call,
 * which passes through loading and ends in data or an error.
 */
#include "podcasts/manager/podcast_load_genres_manager.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

#include <exception>

std::unique_ptr<PodcastLoadGenresManager> PodcastLoadGenresManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<PodcastLoadGenresManager>(LazyService<PodcastService>::in(services));
}

QCoro::Task<QList<PodcastGenre>> PodcastLoadGenresManager::build(Ref&) {
    return service_->loadGenres();
}

QCoro::Task<QList<PodcastGenre>> PodcastLoadGenresManager::loadGenres() {
    QPointer<PodcastLoadGenresManager> self(this);
    setLoading();
    QList<PodcastGenre> genres;
    std::exception_ptr failure;
    try {
        auto loading = service_->loadGenres();
        genres = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the manager there is no state to set, but the caller still gets its answer: the
    // loaded genres, or the empty list if loading failed.
    if (!self) co_return genres;
    if (failure) {
        setError(failure);
        co_return QList<PodcastGenre>{};
    }
    setData(genres);
    co_return genres;
}
