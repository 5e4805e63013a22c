#pragma once

#include "local_audio/manager/library_query_manager.h"

// The ids of the pinned albums (side panel, album grid order, pin buttons). Lives as long
// as the scope.
class PinnedAlbumIDsManager : public LibraryQueryManager<QList<qint64>> {
public:
    // Pins the album, or unpins it when pinned; the state takes the ids the change returns
    // (without passing through loading), or the error.
    QCoro::Task<void> togglePinAlbum(qint64 albumId);

protected:
    QCoro::Task<QList<qint64>> query() override { return collections()->findPinnedAlbumIDs(); }
};

inline const Provider<PinnedAlbumIDsManager> pinnedAlbumIDsManagerProvider{
    "pinnedAlbumIDsManagerProvider"};
