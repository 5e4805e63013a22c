#pragma once

#include "local_audio/manager/library_query_manager.h"

#include <QSet>

// The paths of the liked titles (the hearts of every title tile). Lives as long as the
// scope. Liking or unliking reloads it and drops the liked-titles list.
class LikedAudioPathsManager : public LibraryQueryManager<QSet<QString>> {
public:
    explicit LikedAudioPathsManager(LazyService<LibraryCollectionsDao> collections)
        : collections_(std::move(collections)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<LikedAudioPathsManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<LikedAudioPathsManager>(
            LazyService<LibraryCollectionsDao>::in(services));
    }

    QCoro::Task<void> addLikedAudios(QList<Audio> audios);
    QCoro::Task<void> removeLikedAudios(QList<Audio> audios);

protected:
    QCoro::Task<QSet<QString>> query() override { return collections_->findLikedAudioPaths(); }

private:
    QCoro::Task<void> change(PlaylistAction action, QList<Audio> audios);

    LazyService<LibraryCollectionsDao> collections_;
};

inline const Provider<LikedAudioPathsManager> likedAudioPathsManagerProvider{
    "likedAudioPathsManagerProvider", Lifetime::keepAlive, &LikedAudioPathsManager::fromServices};
