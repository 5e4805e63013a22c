#pragma once

#include "local_audio/manager/library_query_manager.h"

// The titles of one album (keyed by album id), by disc and track number.
class FindAlbumManager : public LibraryQueryManager<QList<Audio>> {
public:
    explicit FindAlbumManager(const qint64& key) : LibraryQueryManager({}), key_(key) {}

protected:
    QCoro::Task<QList<Audio>> query() override { return queries()->loadAlbum(key_); }

private:
    qint64 key_;
};

inline const Family<FindAlbumManager, qint64> findAlbumManagerProvider{"findAlbumManagerProvider",
                                                                       Lifetime::autoDispose};
