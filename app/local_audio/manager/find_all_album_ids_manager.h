#pragma once

#include "local_audio/manager/library_query_manager.h"

// All album ids, by album name in natural order.
class FindAllAlbumIDsManager : public LibraryQueryManager<QList<qint64>> {
protected:
    QCoro::Task<QList<qint64>> query() override { return queries()->findAllAlbumIDs(); }
};

inline const Provider<FindAllAlbumIDsManager> findAllAlbumIDsManagerProvider{
    "findAllAlbumIDsManagerProvider", Lifetime::autoDispose};
