/*
 * Passes each search to the service that answers it: library queries to the DAO, podcasts and
 * genres to the podcast service, stations to the radio service. The methods look up their service,
 * move the arguments on and give back its answer or exception unchanged.
 */
#include "search/service/search_sources.h"

#include "local_audio/persistence/library_query_dao.h"
#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"
#include "radio/service/radio_service.h"

// Registered sources win over the services. Otherwise each call makes a new object that is not
// registered, so callers that want to reuse it must keep it.
std::shared_ptr<SearchSources> SearchSources::in(ServiceRegistry& services) {
    if (services.isRegistered<SearchSources>()) return services.get<SearchSources>();
    return std::make_shared<RegistrySearchSources>(LazyService<LibraryQueryDao>::in(services),
                                                   LazyService<PodcastService>::in(services),
                                                   LazyService<RadioService>::in(services));
}

QCoro::Task<LocalSearchResult> RegistrySearchSources::searchLibrary(QString query) {
    // The local pointer lives in the coroutine and keeps the DAO alive through the wait; the other
    // methods hold their service the same way.
    auto dao = library_.get();
    co_return co_await dao->search(std::move(query));
}

QCoro::Task<QList<std::optional<Audio>>> RegistrySearchSources::findTitles(QList<qint64> ids) {
    auto dao = library_.get();
    co_return co_await dao->findTracksByIds(std::move(ids));
}

// The arguments come by value because the coroutine can outlast the caller's own strings;
// references could dangle after the first wait.
QCoro::Task<PodcastSearchResult> RegistrySearchSources::searchPodcasts(
    std::optional<QString> country, std::optional<QString> language, int limit, PodcastGenre genre,
    std::optional<QString> query) {
    auto service = podcasts_.get();
    co_return co_await service->search(std::move(country), std::move(language), limit, genre,
                                       std::move(query));
}

QCoro::Task<QList<Audio>> RegistrySearchSources::searchStations(int limit,
                                                                std::optional<QString> name,
                                                                std::optional<QString> country,
                                                                std::optional<QString> tag,
                                                                std::optional<QString> language) {
    auto service = radio_.get();
    co_return co_await service->search(limit, std::move(name), std::move(country), std::move(tag),
                                       std::move(language));
}

QCoro::Task<QList<PodcastGenre>> RegistrySearchSources::loadPodcastGenres() {
    auto service = podcasts_.get();
    co_return co_await service->loadGenres();
}
