#pragma once

#include "local_audio/data/artist_titles_key.h"
#include "local_audio/manager/library_query_manager.h"

// The titles of one artist in the key's order. Called with the artist's name alone, the
// family puts AudioFilter::album into the key; two orders are two managers.
class FindTitlesOfArtistManager : public LibraryQueryManager<QList<Audio>> {
public:
    explicit FindTitlesOfArtistManager(const ArtistTitlesKey& key) : key_(key) {}

protected:
    QCoro::Task<QList<Audio>> query() override {
        return queries()->loadTitlesOfArtist(key_.artist, key_.filter);
    }

private:
    ArtistTitlesKey key_;
};

inline const Family<FindTitlesOfArtistManager, ArtistTitlesKey> findTitlesOfArtistManagerProvider{
    "findTitlesOfArtistManagerProvider", Lifetime::autoDispose};
