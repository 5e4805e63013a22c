#pragma once

#include "local_audio/manager/library_query_manager.h"

// The titles of one playlist (keyed by name) in order; none when no playlist has that name.
class PlaylistManager : public LibraryQueryManager<std::optional<QList<Audio>>> {
public:
    PlaylistManager(LazyService<LibraryCollectionsDao> collections, const QString& key)
        : LibraryQueryManager({}), collections_(std::move(collections)), key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PlaylistManager> fromServices(ServiceRegistry& services,
                                                         const QString& key) {
        return std::make_unique<PlaylistManager>(LazyService<LibraryCollectionsDao>::in(services),
                                                 key);
    }

protected:
    QCoro::Task<std::optional<QList<Audio>>> query() override {
        return collections_->findPlaylistById(key_);
    }

private:
    LazyService<LibraryCollectionsDao> collections_;
    QString key_;
};

inline const Family<PlaylistManager, QString> playlistManagerProvider{
    "playlistManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &PlaylistManager::fromServices}};
