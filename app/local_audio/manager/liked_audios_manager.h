#pragma once

#include "local_audio/data/playlist_change.h"
#include "local_audio/manager/library_query_manager.h"

// The liked titles in the order they were liked; kept 300 s after the liked page closed.
// Its changes reload it and drop the liked paths.
class LikedAudiosManager : public LibraryQueryManager<QList<Audio>> {
public:
    explicit LikedAudiosManager(LazyService<LibraryCollectionsDao> collections)
        : LibraryQueryManager({true, kLibraryCacheTime}), collections_(std::move(collections)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<LikedAudiosManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<LikedAudiosManager>(
            LazyService<LibraryCollectionsDao>::in(services));
    }

    QCoro::Task<void> removeLikedAudios(QList<Audio> audios);
    QCoro::Task<void> createOrChangeLikedAudios(PlaylistChange change);

protected:
    QCoro::Task<QList<Audio>> query() override { return collections_->findLikedAudios(); }

private:
    LazyService<LibraryCollectionsDao> collections_;
};

inline const Provider<LikedAudiosManager> likedAudiosManagerProvider{
    "likedAudiosManagerProvider", Lifetime::autoDispose, &LikedAudiosManager::fromServices};
