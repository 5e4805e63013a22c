#pragma once

#include "local_audio/manager/library_query_manager.h"

// The artist of one album.
class FindArtistOfAlbumManager : public LibraryQueryManager<std::optional<QString>> {
public:
    explicit FindArtistOfAlbumManager(const qint64& key) : LibraryQueryManager({}), key_(key) {}

protected:
    QCoro::Task<std::optional<QString>> query() override {
        return queries()->findArtistOfAlbum(key_);
    }

private:
    qint64 key_;
};

inline const Family<FindArtistOfAlbumManager, qint64> findArtistOfAlbumManagerProvider{
    "findArtistOfAlbumManagerProvider", Lifetime::autoDispose};
