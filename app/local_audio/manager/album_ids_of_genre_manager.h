#pragma once

#include "local_audio/manager/library_query_manager.h"

// The ids of the albums that have titles of one genre.
class AlbumIDsOfGenreManager : public LibraryQueryManager<QList<qint64>> {
public:
    AlbumIDsOfGenreManager(LazyService<LibraryQueryDao> queries, const QString& key)
        : LibraryQueryManager({}), queries_(std::move(queries)), key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<AlbumIDsOfGenreManager> fromServices(ServiceRegistry& services,
                                                                const QString& key) {
        return std::make_unique<AlbumIDsOfGenreManager>(LazyService<LibraryQueryDao>::in(services),
                                                        key);
    }

protected:
    QCoro::Task<QList<qint64>> query() override { return queries_->findAlbumIDsOfGenre(key_); }

private:
    LazyService<LibraryQueryDao> queries_;
    QString key_;
};

inline const Family<AlbumIDsOfGenreManager, QString> albumIDsOfGenreManagerProvider{
    "albumIDsOfGenreManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &AlbumIDsOfGenreManager::fromServices}};
