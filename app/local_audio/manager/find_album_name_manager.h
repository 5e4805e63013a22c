#pragma once

#include "local_audio/manager/library_query_manager.h"

// The name of one album; kept 300 s after its last watcher left.
class FindAlbumNameManager : public LibraryQueryManager<std::optional<QString>> {
public:
    explicit FindAlbumNameManager(const qint64& key)
        : LibraryQueryManager({.cacheFor = kLibraryCacheTime}), key_(key) {}

protected:
    QCoro::Task<std::optional<QString>> query() override { return queries()->findAlbumName(key_); }

private:
    qint64 key_;
};

inline const Family<FindAlbumNameManager, qint64> findAlbumNameManagerProvider{
    "findAlbumNameManagerProvider", Lifetime::autoDispose};
