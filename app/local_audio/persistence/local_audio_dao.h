#pragma once

#include "common/data/audio.h"
#include "common/data/audio_filter.h"
#include "local_audio/data/local_search_result.h"
#include "local_audio/data/playlist_change.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;

// Access to the library tables: artists, albums, album art, genres, titles, playlists and
// their entries, and liked titles. Every operation is one job on the database thread; the
// ones that write run as one transaction each, so a failure leaves nothing half-done and
// two changes never interleave. The DAO keeps nothing but the database and may be dropped
// while its jobs run.
class LocalAudioDao {
public:
    explicit LocalAudioDao(std::shared_ptr<Database> database);

    // --- Import -------------------------------------------------------------------------

    QCoro::Task<int> getTrackCount();
    // Deletes every row of the library tables, playlists and liked titles included.
    QCoro::Task<void> wipeAllLocalAudioTables();
    // Adds titles whose paths are not stored yet, with their artists, genres, albums and
    // album art; stored titles are left as they are. One transaction.
    QCoro::Task<void> persistAudios(QList<Audio> audios);
    // A rescan's import, in one transaction: empties the artist, album, album art, genre
    // and title tables, imports `audios`, and pins again every album whose (artist, name)
    // was pinned before; a pinned album not found keeps a row of its own (not listed) that
    // a later import finds again. Playlists and liked titles stay (they refer to titles by path)
    // unless `wipeCollections`, which deletes them too (and so no pin is carried over).
    QCoro::Task<void> replaceLibrary(QList<Audio> audios, bool wipeCollections = false);
    // The paths of all stored titles.
    QCoro::Task<QSet<QString>> findAllTrackPaths();

    // --- Queries ------------------------------------------------------------------------

    QCoro::Task<QList<Audio>> findAllTracks();
    // The row ids of all titles in the order of findAllTracks (a page of the list is then
    // fetched by its ids).
    QCoro::Task<QList<qint64>> findAllTrackIds();
    // The titles of these row ids, one entry per id in the same order; none for an id that
    // is no longer stored.
    QCoro::Task<QList<std::optional<Audio>>> findTracksByIds(QList<qint64> ids);
    QCoro::Task<QList<Audio>> loadAlbum(qint64 albumId);
    QCoro::Task<QList<Audio>> loadTitlesOfArtist(QString artist, AudioFilter filter = AudioFilter::album);
    QCoro::Task<QList<Audio>> findLikedAudios();
    QCoro::Task<QSet<QString>> findLikedAudioPaths();
    QCoro::Task<QStringList> findAllPlaylistIDs();
    // None when no playlist has that name.
    QCoro::Task<std::optional<QList<Audio>>> findPlaylistById(QString name);
    QCoro::Task<bool> isPlaylistSaved(QString name);
    // The playlist's id, or none.
    QCoro::Task<std::optional<qint64>> findPlaylistByName(QString name);
    QCoro::Task<std::optional<QString>> findTrackIdByPath(std::optional<QString> path);
    QCoro::Task<QStringList> findAllArtists();
    QCoro::Task<QStringList> findAllGenres();
    QCoro::Task<QList<qint64>> findAllAlbumIDs();
    QCoro::Task<QList<qint64>> findAlbumIDsOfArtist(QString artist);
    QCoro::Task<QList<qint64>> findAlbumIDsOfGenre(QString genre);
    QCoro::Task<std::optional<QString>> findAlbumName(qint64 albumId);
    QCoro::Task<std::optional<QString>> findArtistOfAlbum(qint64 albumId);
    QCoro::Task<std::optional<qint64>> findAlbumIdForArtistAndAlbum(QString album, QString artist);
    QCoro::Task<QList<qint64>> findPinnedAlbumIDs();
    QCoro::Task<bool> isAlbumPinned(qint64 albumId);
    // Titles by title, and artists, albums, genres and playlists by name; the text is a
    // LIKE pattern between two "%" ("_" and "%" keep their meaning), case-insensitive.
    QCoro::Task<LocalSearchResult> search(QString query);

    // --- Covers -------------------------------------------------------------------------

    QCoro::Task<std::optional<QByteArray>> getAlbumCover(qint64 albumId);
    QCoro::Task<std::optional<QString>> findPathOfFirstTrackInAlbum(qint64 albumId);
    // Stores the album's art: a new row, or new bytes and type for the existing one.
    QCoro::Task<void> addAlbumCover(qint64 albumId, QByteArray data, QString mimeType);

    // --- Playlists, liked titles, pins --------------------------------------------------

    // Applies a change to the playlist it names, or to the liked titles for the id
    // "likedAudios" with moveWithin; titles the change brings are imported first, in the
    // same transaction. Throws PlaylistNameException for a name that cannot be used.
    QCoro::Task<void> applyPlaylistChange(PlaylistChange change);
    // Applies a change to the liked titles (addTo, replaceWith, removeFrom, moveWithin).
    QCoro::Task<void> applyLikedChange(PlaylistChange change);
    // Likes the stored titles among these that are not liked yet; imports nothing.
    QCoro::Task<void> addLikedAudios(QList<Audio> audios);
    QCoro::Task<void> removeLikedAudios(QList<Audio> audios);
    QCoro::Task<void> deletePlaylist(QString name);
    // Pins an unpinned album and unpins a pinned one; returns the pinned ids after it.
    QCoro::Task<QList<qint64>> togglePinAlbum(qint64 albumId);
    QCoro::Task<void> updateAlbumPinned(qint64 albumId, bool pinned);

    // The fixed page ids that a playlist name must not take.
    static const QStringList& reservedPageIds();

private:
    std::shared_ptr<Database> db_;
};
