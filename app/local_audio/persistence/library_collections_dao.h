#pragma once

#include "common/data/audio.h"
#include "local_audio/data/playlist_change.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;

// What the listener collects from the library: playlists and their entries, liked titles
// and pinned albums. Entries refer to titles by path, so a rescan keeps them. Every
// operation is one job on the database thread, every change one transaction, so two
// changes never interleave. Keeps nothing but the database and may be dropped while its
// jobs run.
class LibraryCollectionsDao {
public:
    explicit LibraryCollectionsDao(std::shared_ptr<Database> database);

    // --- Playlists and liked titles -----------------------------------------------------

    QCoro::Task<QList<Audio>> findLikedAudios();
    QCoro::Task<QSet<QString>> findLikedAudioPaths();
    QCoro::Task<QStringList> findAllPlaylistIDs();
    // None when no playlist has that name.
    QCoro::Task<std::optional<QList<Audio>>> findPlaylistById(QString name);
    QCoro::Task<bool> isPlaylistSaved(QString name);
    // The playlist's id, or none.
    QCoro::Task<std::optional<qint64>> findPlaylistByName(QString name);

    // Applies a change to the playlist it names, or to the liked titles for the id
    // "likedAudios" with moveWithin; titles the change brings are imported first, in the
    // same transaction. A name that cannot be used (empty, another playlist's, a page id, a
    // pinned album's id) fails with PlaylistNameException and changes nothing.
    QCoro::Task<void> applyPlaylistChange(PlaylistChange change);
    // Applies a change to the liked titles (addTo, replaceWith, removeFrom, moveWithin).
    QCoro::Task<void> applyLikedChange(PlaylistChange change);
    // Likes the stored titles among these that are not liked yet; imports nothing.
    QCoro::Task<void> addLikedAudios(QList<Audio> audios);
    QCoro::Task<void> removeLikedAudios(QList<Audio> audios);
    QCoro::Task<void> deletePlaylist(QString name);

    // --- Pinned albums ------------------------------------------------------------------

    QCoro::Task<QList<qint64>> findPinnedAlbumIDs();
    QCoro::Task<bool> isAlbumPinned(qint64 albumId);
    // Pins an unpinned album and unpins a pinned one; returns the pinned ids after it.
    QCoro::Task<QList<qint64>> togglePinAlbum(qint64 albumId);
    QCoro::Task<void> updateAlbumPinned(qint64 albumId, bool pinned);
    // Stores the local titles that the library does not hold yet and pins the album (or
    // albums) they belong to, in one transaction: a pinned album read back from a backup.
    // Returns the pinned album ids.
    QCoro::Task<QList<qint64>> pinAlbumsOf(QList<Audio> audios);

    // The fixed page ids that a playlist name must not take.
    static const QStringList& reservedPageIds();

private:
    std::shared_ptr<Database> db_;
};
