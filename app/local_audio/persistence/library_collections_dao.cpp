/*
 * Reads and changes playlists, likes and album pins with SQL jobs on the shared database. The
 * public methods wrap helpers that take the open connection, so several steps can share one
 * transaction. A playlist change first imports the titles it brings, then finds the playlist by
 * name and edits its rows. Row ids carry the order of entries, and entries join the title table by
 * path, so an entry whose title is not stored stays in its table but is left out of the title
 * lists.
 */
#include "local_audio/persistence/library_collections_dao.h"

#include "common/persistence/database.h"
#include "common/persistence/tables.h"
#include "local_audio/data/list_reorder.h"
#include "local_audio/data/playlist_name_exception.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_rows.h"

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Also serves as the test whether a name is taken: no value means that no playlist has it.
std::optional<qint64> playlistId(SqlConnection& c, const QString& name) {
    const auto rows = c.select<PlaylistTableData>(u"name = ?"_s, {name}, u"LIMIT 1"_s);
    if (rows.isEmpty()) return std::nullopt;
    return rows.first().id;
}

// The shownAlbum() condition applies on top of the flag, so a pinned row that it excludes keeps
// its pin but is not listed.
QList<qint64> pinnedAlbumIds(SqlConnection& c) {
    QList<qint64> ids;
    for (const AlbumTableData& row : c.select<AlbumTableData>(
             u"pinned = 1 AND "_s + LibraryRows::shownAlbum(), {}, u"ORDER BY id"_s))
        ids.append(row.id);
    return ids;
}

// Looks at the flag alone, without the shownAlbum() condition of pinnedAlbumIds. An unknown id
// counts as not pinned.
bool isPinned(SqlConnection& c, qint64 albumId) {
    return !c.select<AlbumTableData>(u"id = ? AND pinned = 1"_s, {albumId}, u"LIMIT 1"_s).isEmpty();
}

// A name that the side panel and the router can tell apart from every other page.
void checkPlaylistName(SqlConnection& c, const QString& name) {
    // Only this test trims. The checks below compare the name exactly as given.
    if (name.trimmed().isEmpty())
        throw PlaylistNameException(PlaylistNameException::Reason::empty, name);
    if (LibraryCollectionsDao::reservedPageIds().contains(name))
        throw PlaylistNameException(PlaylistNameException::Reason::pageName, name);
    if (playlistId(c, name))
        throw PlaylistNameException(PlaylistNameException::Reason::exists, name);
    bool isNumber = false;
    const qint64 number = name.toLongLong(&isNumber);
    // Only the plain spelling of a number clashes: with album 42 pinned, "42" is refused, but
    // "042" also converts to 42, prints back as "42" and so stays usable.
    if (isNumber && QString::number(number) == name && isPinned(c, number))
        throw PlaylistNameException(PlaylistNameException::Reason::pinnedAlbumId, name);
}

// The visible entries of a list (those whose title is stored), as (row id, path) in order.
using Entries = QList<std::pair<qint64, QString>>;

// The SQL must select the entry's row id first and its path second, in list order, since the
// columns are read by position.
Entries visibleEntries(SqlConnection& c, const QString& sql, const SqlArgs& args) {
    Entries entries;
    c.query(sql, args,
            [&](SqlStatement& st) { entries.append(std::pair(st.integer(0), st.text(1))); });
    return entries;
}

// The join drops entries whose title is not stored. Sorting by row id gives the playlist order, so
// the indexes of a move count visible entries only.
Entries playlistEntries(SqlConnection& c, qint64 playlist) {
    return visibleEntries(
        c,
        u"SELECT p.id, p.track FROM playlist_track_table p "
        "JOIN track_table t ON t.path = p.track WHERE p.playlist = ? ORDER BY p.id"_s,
        {playlist});
}

Entries likedEntries(SqlConnection& c) {
    return visibleEntries(c,
                          u"SELECT l.id, l.track_id FROM liked_track_table l "
                          "JOIN track_table t ON t.path = l.track_id ORDER BY l.id"_s,
                          {});
}

// Moves one visible entry: the entries keep their row slots and take the reordered paths,
// so entries of titles that are missing for now keep their places. `store` writes a path
// into an entry's row.
void moveEntries(const Entries& entries, int oldIndex, int newIndex,
                 const std::function<void(qint64 entry, const QString& path)>& store) {
    // If entries in rows 3, 5 and 9 hold a, b, c and the reordering gives b, c, a, then row 3
    // takes b, row 5 takes c and row 9 takes a. The row ids, and with them the places in the list,
    // do not change.
    QStringList paths;
    for (const auto& e : entries) paths.append(e.second);
    const auto moved = ListReorder::reordered(paths, oldIndex, newIndex);
    // Without a reordered list no row is touched.
    if (!moved) return;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Rows outside the moved stretch keep their path and need no write.
        if ((*moved)[i] != entries[i].second) store(entries[i].first, (*moved)[i]);
    }
}

// The callback may hold the connection by reference because moveEntries calls it before returning.
void moveLiked(SqlConnection& c, int oldIndex, int newIndex) {
    moveEntries(likedEntries(c), oldIndex, newIndex, [&c](qint64 entry, const QString& path) {
        LikedTrackTableCompanion row;
        row.trackId = path;
        c.update(row, u"id = ?"_s, {entry});
    });
}

// Appends in the order of the list and skips paths that are not stored. It does not look for
// entries the playlist already has, so a caller that wants no repeats must filter first, as addTo
// does.
void insertPlaylistEntries(SqlConnection& c, qint64 playlist, const QStringList& paths) {
    for (const QString& path : paths) {
        if (LibraryRows::isStoredPath(c, path))
            c.insert(PlaylistTrackTableCompanion::insert(playlist, path));
    }
}

// A path given twice is liked once, because the second pass finds the row that the first one
// inserted.
void addLiked(SqlConnection& c, const QStringList& paths) {
    for (const QString& path : paths) {
        if (!LibraryRows::isStoredPath(c, path)) continue;
        if (!c.select<LikedTrackTableData>(u"track_id = ?"_s, {path}, u"LIMIT 1"_s).isEmpty())
            continue;
        c.insert(LikedTrackTableCompanion::insert(path));
    }
}

// Needs no stored title, so a like whose file has left the library can be removed too.
void removeLiked(SqlConnection& c, const QStringList& paths) {
    for (const QString& path : paths)
        c.deleteWhere(LikedTrackTable::info, u"track_id = ?"_s, {path});
}

// True for the actions that write new entries. Their titles must be stored beforehand, or
// insertPlaylistEntries and addLiked would skip them.
bool importsFirst(const PlaylistChange& change) {
    return change.audios && !change.audios->isEmpty() &&
           (change.action == PlaylistAction::addTo ||
            change.action == PlaylistAction::replaceWith ||
            change.action == PlaylistAction::create);
}

// Must run inside a transaction: a name may be refused after titles were imported, and only a
// rollback then undoes the import.
void applyPlaylistChangeIn(SqlConnection& c, const PlaylistChange& change) {
    // The liked titles have no playlist row, so this move is handled before the lookup by name,
    // which would find nothing and drop it.
    if (change.id == QStringView(PlaylistChange::likedAudiosId) &&
        change.action == PlaylistAction::moveWithin) {
        if (change.oldIndex && change.newIndex) moveLiked(c, *change.oldIndex, *change.newIndex);
        return;
    }
    if (importsFirst(change)) LibraryImportDao::importIn(c, *change.audios);

    // Looked up after the import, so addTo or replaceWith on an unknown name still stores its
    // titles although it adds no entries.
    const std::optional<qint64> playlist = playlistId(c, change.id);
    if (!playlist) {
        // On an unknown name every action but create does nothing and raises no error.
        if (change.action != PlaylistAction::create) return;
        checkPlaylistName(c, change.id);
        PlaylistTableCompanion row = PlaylistTableCompanion::insert(change.id);
        row.fromExternalSource = change.fromExternalSource;
        // The insert returns the new playlist's row id, which the entries then refer to.
        insertPlaylistEntries(c, c.insert(row), LibraryRows::localPaths(change.audios));
        return;
    }

    const qint64 id = *playlist;
    switch (change.action) {
        case PlaylistAction::create:
            // An existing playlist is never overwritten by create. The caller gets the refusal
            // instead.
            throw PlaylistNameException(PlaylistNameException::Reason::exists, change.id);
        case PlaylistAction::addTo: {
            if (!change.audios) return;
            // Starts with all entries, including those whose title is not stored, and grows with
            // each path taken. Adding b, c, c to a playlist of a, b therefore appends a single c.
            QSet<QString> present;
            for (const PlaylistTrackTableData& entry :
                 c.select<PlaylistTrackTableData>(u"playlist = ?"_s, {id}))
                present.insert(entry.track);
            QStringList added;
            for (const QString& path : LibraryRows::localPaths(change.audios)) {
                if (present.contains(path)) continue;
                present.insert(path);
                added.append(path);
            }
            insertPlaylistEntries(c, id, added);
            return;
        }
        case PlaylistAction::replaceWith:
            // No list leaves the playlist as it is, while an empty list clears it.
            if (!change.audios) return;
            c.deleteWhere(PlaylistTrackTable::info, u"playlist = ?"_s, {id});
            insertPlaylistEntries(c, id, LibraryRows::localPaths(change.audios));
            return;
        case PlaylistAction::removeFrom:
            if (!change.audios) return;
            // Each listed path removes one entry, the earliest: taking a out of a, b, a leaves b,
            // a. When the playlist lacks the path, the inner select gives NULL, which equals no
            // id, so nothing is deleted.
            for (const QString& path : LibraryRows::localPaths(change.audios)) {
                c.deleteWhere(PlaylistTrackTable::info,
                              u"id = (SELECT id FROM playlist_track_table "
                              "WHERE playlist = ? AND track = ? ORDER BY id LIMIT 1)"_s,
                              {id, path});
            }
            return;
        case PlaylistAction::moveWithin:
            if (change.oldIndex && change.newIndex) {
                moveEntries(playlistEntries(c, id), *change.oldIndex, *change.newIndex,
                            [&c](qint64 entry, const QString& path) {
                                PlaylistTrackTableCompanion row;
                                row.track = path;
                                c.update(row, u"id = ?"_s, {entry});
                            });
            }
            return;
        case PlaylistAction::updateName: {
            // Renaming to the same name has to stop here, since checkPlaylistName would find the
            // playlist itself and report the name as taken.
            if (!change.newName || *change.newName == change.id) return;
            checkPlaylistName(c, *change.newName);
            // Entries refer to the playlist by id, so a rename changes this one row and leaves
            // them alone.
            PlaylistTableCompanion row;
            row.name = *change.newName;
            c.update(row, u"id = ?"_s, {id});
            return;
        }
        case PlaylistAction::delete_:
            // The entries are deleted along with the playlist, so that none is left pointing to an
            // id without a playlist.
            c.deleteWhere(PlaylistTrackTable::info, u"playlist = ?"_s, {id});
            c.deleteWhere(PlaylistTable::info, u"id = ?"_s, {id});
            return;
    }
}

// Works on the likes whatever change.id says, as the id is not read here.
void applyLikedChangeIn(SqlConnection& c, const PlaylistChange& change) {
    if (importsFirst(change)) LibraryImportDao::importIn(c, *change.audios);
    const QStringList paths = LibraryRows::localPaths(change.audios);
    switch (change.action) {
        case PlaylistAction::addTo:
            if (change.audios) addLiked(c, paths);
            return;
        case PlaylistAction::replaceWith:
            if (!change.audios) return;
            // The listed titles lose their rows and get new ones in the order of the list. Likes
            // that are not listed stay.
            removeLiked(c, paths);
            addLiked(c, paths);
            return;
        case PlaylistAction::removeFrom:
            if (change.audios) removeLiked(c, paths);
            return;
        case PlaylistAction::moveWithin:
            if (change.oldIndex && change.newIndex)
                moveLiked(c, *change.oldIndex, *change.newIndex);
            return;
        // Creating, renaming and deleting have no meaning for the one list of likes and are
        // ignored.
        default:
            return;
    }
}

// Only the pinned column is set in the companion, so the update leaves the album's other columns
// alone. An unknown id changes no row.
void setPinned(SqlConnection& c, qint64 albumId, bool pinned) {
    AlbumTableCompanion row;
    row.pinned = pinned;
    c.update(row, u"id = ?"_s, {albumId});
}

}  // namespace

LibraryCollectionsDao::LibraryCollectionsDao(std::shared_ptr<Database> database)
    : db_(std::move(database)) {}

// Compared with case, so "radio" is refused as a playlist name but "Radio" is not.
const QStringList& LibraryCollectionsDao::reservedPageIds() {
    static const QStringList ids{u"localAudio"_s,      u"likedAudios"_s, u"radio"_s,
                                 u"podcasts"_s,        u"settings"_s,    u"searchPageId"_s,
                                 u"newCustomContent"_s};
    return ids;
}

// The join leaves out likes whose title is not stored. The order is that of the like rows.
QCoro::Task<QList<Audio>> LibraryCollectionsDao::findLikedAudios() {
    return db_->run([](SqlConnection& c) {
        return LibraryRows::queryTitles(
            c, u"SELECT "_s + LibraryRows::titleColumns() +
                   u" FROM liked_track_table l JOIN track_table t ON t.path = l.track_id"_s +
                   LibraryRows::nameJoins() + u" ORDER BY l.id"_s);
    });
}

// Reads the like rows without a join, so unlike findLikedAudios it also returns paths whose title
// is not stored.
QCoro::Task<QSet<QString>> LibraryCollectionsDao::findLikedAudioPaths() {
    return db_->run([](SqlConnection& c) {
        QSet<QString> paths;
        for (const LikedTrackTableData& row : c.select<LikedTrackTableData>())
            paths.insert(row.trackId);
        return paths;
    });
}

QCoro::Task<QStringList> LibraryCollectionsDao::findAllPlaylistIDs() {
    return db_->run([](SqlConnection& c) {
        QStringList names;
        for (const PlaylistTableData& row : c.select<PlaylistTableData>({}, {}, u"ORDER BY id"_s))
            names.append(row.name);
        return names;
    });
}

QCoro::Task<std::optional<QList<Audio>>> LibraryCollectionsDao::findPlaylistById(QString name) {
    return db_->run([name = std::move(name)](SqlConnection& c) -> std::optional<QList<Audio>> {
        const auto id = playlistId(c, name);
        // Keeps an unknown playlist apart from one without visible titles, which gives an empty
        // list.
        if (!id) return std::nullopt;
        return LibraryRows::queryTitles(
            c,
            u"SELECT "_s + LibraryRows::titleColumns() +
                u" FROM playlist_track_table p JOIN track_table t ON t.path = p.track"_s +
                LibraryRows::nameJoins() + u" WHERE p.playlist = ? ORDER BY p.id"_s,
            {*id});
    });
}

QCoro::Task<bool> LibraryCollectionsDao::isPlaylistSaved(QString name) {
    return db_->run(
        [name = std::move(name)](SqlConnection& c) { return playlistId(c, name).has_value(); });
}

QCoro::Task<std::optional<qint64>> LibraryCollectionsDao::findPlaylistByName(QString name) {
    return db_->run([name = std::move(name)](SqlConnection& c) { return playlistId(c, name); });
}

// The job owns the change, so it does not depend on the caller's copy. An exception from the
// helper leaves the transaction and reaches whoever awaits the task.
QCoro::Task<void> LibraryCollectionsDao::applyPlaylistChange(PlaylistChange change) {
    return db_->transaction(
        [change = std::move(change)](SqlConnection& c) { applyPlaylistChangeIn(c, change); });
}

QCoro::Task<void> LibraryCollectionsDao::applyLikedChange(PlaylistChange change) {
    return db_->transaction(
        [change = std::move(change)](SqlConnection& c) { applyLikedChangeIn(c, change); });
}

// The paths are worked out before the job is queued, so the job carries strings and not whole
// titles with their pictures.
QCoro::Task<void> LibraryCollectionsDao::addLikedAudios(QList<Audio> audios) {
    return db_->transaction(
        [paths = LibraryRows::localPaths(audios)](SqlConnection& c) { addLiked(c, paths); });
}

QCoro::Task<void> LibraryCollectionsDao::removeLikedAudios(QList<Audio> audios) {
    return db_->transaction(
        [paths = LibraryRows::localPaths(audios)](SqlConnection& c) { removeLiked(c, paths); });
}

// Goes through the delete_ branch, so an unknown name is no error.
QCoro::Task<void> LibraryCollectionsDao::deletePlaylist(QString name) {
    return db_->transaction([name = std::move(name)](SqlConnection& c) {
        applyPlaylistChangeIn(c, PlaylistChange{.id = name, .action = PlaylistAction::delete_});
    });
}

// The result holds just the albums of the given titles, each once in order of first appearance,
// and not the albums pinned before.
QCoro::Task<QList<qint64>> LibraryCollectionsDao::pinAlbumsOf(QList<Audio> audios) {
    return db_->transaction([audios = std::move(audios)](SqlConnection& c) {
        LibraryImportDao::importIn(c, audios);
        QList<qint64> albums;
        for (const QString& path : LibraryRows::localPaths(audios)) {
            const auto rows = c.select<TrackTableData>(u"path = ?"_s, {path}, u"LIMIT 1"_s);
            // Passes over titles that did not get stored, titles without an album, and albums
            // already pinned in this loop.
            if (rows.isEmpty() || !rows.first().album || albums.contains(*rows.first().album))
                continue;
            albums.append(*rows.first().album);
            setPinned(c, *rows.first().album, true);
        }
        return albums;
    });
}

QCoro::Task<QList<qint64>> LibraryCollectionsDao::findPinnedAlbumIDs() {
    return db_->run([](SqlConnection& c) { return pinnedAlbumIds(c); });
}

QCoro::Task<bool> LibraryCollectionsDao::isAlbumPinned(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) { return isPinned(c, albumId); });
}

// Reading the flag, inverting it and listing the ids share one transaction, so the returned list
// matches this toggle and no other change comes between.
QCoro::Task<QList<qint64>> LibraryCollectionsDao::togglePinAlbum(qint64 albumId) {
    return db_->transaction([albumId](SqlConnection& c) {
        setPinned(c, albumId, !isPinned(c, albumId));
        return pinnedAlbumIds(c);
    });
}

QCoro::Task<void> LibraryCollectionsDao::updateAlbumPinned(qint64 albumId, bool pinned) {
    // A single UPDATE is atomic by itself, so a plain job is enough.
    return db_->run([albumId, pinned](SqlConnection& c) { setPinned(c, albumId, pinned); });
}
