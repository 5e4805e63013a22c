#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class Database;
class SqlConnection;

// Writing the scan's titles into the library tables: artists, genres, albums, album art
// and titles. Every operation is one job on the database thread, the writing ones one
// transaction each, so a failure leaves nothing half-done. Keeps nothing but the database
// and may be dropped while its jobs run.
class LibraryImportDao {
public:
    explicit LibraryImportDao(std::shared_ptr<Database> database);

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

    // persistAudios inside a transaction the caller holds (a playlist change that brings
    // titles of its own).
    static void importIn(SqlConnection& c, const QList<Audio>& audios);

private:
    std::shared_ptr<Database> db_;
};
