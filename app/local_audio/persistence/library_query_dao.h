#pragma once

#include "common/data/audio.h"
#include "common/data/audio_filter.h"
#include "local_audio/data/local_search_result.h"
#include "platform/batch_loader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;

// The library's reads: titles, albums, artists, genres and the search. Every operation is
// one job on the database thread, except that the album ids of artists and the album names
// asked for in one event-loop turn are read together. Keeps nothing but the database and may
// be dropped while its jobs run.
class LibraryQueryDao {
public:
    explicit LibraryQueryDao(std::shared_ptr<Database> database);

    // Every title, in natural order of title.
    QCoro::Task<QList<Audio>> findAllTracks();
    // The row ids of all titles in the order of findAllTracks (a page of the list is then
    // fetched by its ids).
    QCoro::Task<QList<qint64>> findAllTrackIds();
    // The titles of these row ids, one entry per id in the same order; none for an id that
    // is no longer stored.
    QCoro::Task<QList<std::optional<Audio>>> findTracksByIds(QList<qint64> ids);
    QCoro::Task<QList<Audio>> loadAlbum(qint64 albumId);
    QCoro::Task<QList<Audio>> loadTitlesOfArtist(QString artist,
                                                 AudioFilter filter = AudioFilter::album);
    QCoro::Task<std::optional<QString>> findTrackIdByPath(std::optional<QString> path);
    QCoro::Task<QStringList> findAllArtists();
    QCoro::Task<QStringList> findAllGenres();
    QCoro::Task<QList<qint64>> findAllAlbumIDs();
    // By id. Read with the other artists asked for in the same turn, as the grid's cells do.
    QCoro::Task<QList<qint64>> findAlbumIDsOfArtist(QString artist);
    QCoro::Task<QList<qint64>> findAlbumIDsOfGenre(QString genre);
    // Read with the other names asked for in the same turn.
    QCoro::Task<std::optional<QString>> findAlbumName(qint64 albumId);
    QCoro::Task<std::optional<QString>> findArtistOfAlbum(qint64 albumId);
    QCoro::Task<std::optional<qint64>> findAlbumIdForArtistAndAlbum(QString album, QString artist);
    // Titles by title, and artists, albums, genres and playlists by name; the text is a
    // LIKE pattern between two "%" ("_" and "%" keep their meaning), case-insensitive.
    QCoro::Task<LocalSearchResult> search(QString query);

private:
    std::shared_ptr<Database> db_;
    BatchLoader<QString, QList<qint64>> albumIdsOfArtists_;
    BatchLoader<qint64, std::optional<QString>> albumNames_;
};
