#pragma once

#include "local_audio/manager/library_query_manager.h"

// The ids of the albums that have titles of one genre.
class AlbumIDsOfGenreManager : public LibraryQueryManager<QList<qint64>> {
public:
    explicit AlbumIDsOfGenreManager(const QString& key) : LibraryQueryManager({}), key_(key) {}

protected:
    QCoro::Task<QList<qint64>> query() override { return queries()->findAlbumIDsOfGenre(key_); }

private:
    QString key_;
};

inline const Family<AlbumIDsOfGenreManager, QString> albumIDsOfGenreManagerProvider{
    "albumIDsOfGenreManagerProvider", Lifetime::autoDispose};
