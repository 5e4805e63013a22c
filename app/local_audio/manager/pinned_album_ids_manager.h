#pragma once

#include "local_audio/manager/library_query_manager.h"

// The ids of the pinned albums (side panel, album grid order, pin buttons). Lives as long
// as the scope.
class PinnedAlbumIDsManager : public LibraryQueryManager<QList<qint64>> {
public:
    explicit PinnedAlbumIDsManager(LazyService<LibraryCollectionsDao> collections)
        : collections_(std::move(collections)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PinnedAlbumIDsManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<PinnedAlbumIDsManager>(
            LazyService<LibraryCollectionsDao>::in(services));
    }

    // Pins the album, or unpins it when pinned; the state takes the ids the change returns
    // (without passing through loading), or the error.
    QCoro::Task<void> togglePinAlbum(qint64 albumId);

protected:
    QCoro::Task<QList<qint64>> query() override { return collections_->findPinnedAlbumIDs(); }

private:
    LazyService<LibraryCollectionsDao> collections_;
};

inline const Provider<PinnedAlbumIDsManager> pinnedAlbumIDsManagerProvider{
    "pinnedAlbumIDsManagerProvider", Lifetime::keepAlive, &PinnedAlbumIDsManager::fromServices};
