#pragma once

#include "custom_content/data/playlist_drafts.h"
#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class CustomContentService;
class LibraryCollectionsDao;

// The playlist files the user loaded on the custom content page, until they are imported.
class ExternalPlaylistDraftsManager : public StateManager<PlaylistDrafts> {
public:
    ExternalPlaylistDraftsManager(LazyService<CustomContentService> service,
                                  LazyService<LibraryCollectionsDao> collections)
        : service_(std::move(service)), collections_(std::move(collections)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<ExternalPlaylistDraftsManager> fromServices(ServiceRegistry& services);

    // Lets the user choose files and adds what they hold. Returns one line per file that
    // could not be read or held nothing; the drafts that loaded are kept.
    QCoro::Task<QStringList> addPlaylists();
    // A draft of a name already present takes its place and keeps its position. The drafts
    // named in `pinnedAlbums` are pinned albums of a backup.
    void merge(const PlaylistDrafts& drafts, const QSet<QString>& pinnedAlbums = {});
    void removePlaylist(const QString& name);
    // Makes a playlist of each importable draft, under the first free name ("Mix.m3u (2)"
    // when "Mix.m3u" is taken), pins the album of each pinned-album draft, and empties the
    // drafts. Returns the name of the first playlist made. A failure keeps the drafts not yet
    // imported and reaches the caller.
    QCoro::Task<std::optional<QString>> importPlaylists();

    // Whether a draft can become a playlist: it holds at least one title on disk.
    static bool isImportable(const QList<Audio>& audios);
    // Longest run of names tried for one draft before giving up.
    static constexpr int maxNameAttempts = 1000;

private:
    LazyService<CustomContentService> service_;
    LazyService<LibraryCollectionsDao> collections_;
    QSet<QString> pinnedAlbums_;
};

inline const Provider<ExternalPlaylistDraftsManager> externalPlaylistDraftsManagerProvider{
    "externalPlaylistDraftsManagerProvider", Lifetime::autoDispose,
    &ExternalPlaylistDraftsManager::fromServices};
