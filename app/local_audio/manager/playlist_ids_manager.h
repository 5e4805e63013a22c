#pragma once

#include "local_audio/data/playlist_change.h"
#include "local_audio/manager/library_query_manager.h"

// The names of all playlists, in the order they were made; applies the changes of
// playlists. Lives as long as the scope (the side panel shows it).
class PlaylistIDsManager : public LibraryQueryManager<QStringList> {
public:
    explicit PlaylistIDsManager(LazyService<LibraryCollectionsDao> collections)
        : collections_(std::move(collections)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PlaylistIDsManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<PlaylistIDsManager>(
            LazyService<LibraryCollectionsDao>::in(services));
    }

    // Applies the change, then reloads the names and drops the titles of the changed
    // playlist (under its old name for a rename). A failure becomes the error state,
    // except a name that cannot be used (PlaylistNameException): that changes nothing,
    // leaves the names shown and is thrown to the caller, whose dialog can show it.
    QCoro::Task<void> createOrChangePlaylist(PlaylistChange change);

protected:
    QCoro::Task<QStringList> query() override { return collections_->findAllPlaylistIDs(); }

private:
    LazyService<LibraryCollectionsDao> collections_;
};

inline const Provider<PlaylistIDsManager> playlistIDsManagerProvider{
    "playlistIDsManagerProvider", Lifetime::keepAlive, &PlaylistIDsManager::fromServices};
