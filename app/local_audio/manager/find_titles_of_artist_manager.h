#pragma once

#include "local_audio/data/artist_titles_key.h"
#include "local_audio/manager/library_query_manager.h"

// The titles of one artist in the key's order. Called with the artist's name alone, the
// family puts AudioFilter::album into the key; two orders are two managers.
class FindTitlesOfArtistManager : public LibraryQueryManager<QList<Audio>> {
public:
    FindTitlesOfArtistManager(LazyService<LibraryQueryDao> queries, const ArtistTitlesKey& key)
        : queries_(std::move(queries)), key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindTitlesOfArtistManager> fromServices(ServiceRegistry& services,
                                                                   const ArtistTitlesKey& key) {
        return std::make_unique<FindTitlesOfArtistManager>(
            LazyService<LibraryQueryDao>::in(services), key);
    }

protected:
    QCoro::Task<QList<Audio>> query() override {
        return queries_->loadTitlesOfArtist(key_.artist, key_.filter);
    }

private:
    LazyService<LibraryQueryDao> queries_;
    ArtistTitlesKey key_;
};

inline const Family<FindTitlesOfArtistManager, ArtistTitlesKey> findTitlesOfArtistManagerProvider{
    "findTitlesOfArtistManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &FindTitlesOfArtistManager::fromServices}};
