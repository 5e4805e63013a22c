/*
 * Keeps the stored music library: it imports titles, lists and searches them, and maintains
 * covers, liked titles, playlists and album pins. The asynchronous methods hand a job to the
 * database, as a plain run for reads and single statements or as a transaction for changes of
 * several steps, and most of the writing is done by free functions that work on the job's
 * connection. Titles are identified by path, and liked and playlist entries hold that path, so an
 * entry can outlast its title's row and shows again once the title is back. Lists of titles pass
 * through one reader that takes columns by position.
 */
#include "local_audio/persistence/local_audio_dao.h"

#include "common/persistence/captured_rows.h"
#include "common/persistence/database.h"
#include "local_audio/data/list_reorder.h"
#include "local_audio/data/natural_order.h"
#include "local_audio/data/playlist_name_exception.h"
#include "platform/parallel.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// --- Reading titles ---------------------------------------------------------------------

// The title columns, then the joined artist, album and genre; readAudio reads them.
const QString kAudioColumns =
    u"t.path, t.name, t.duration_ms, t.track_number, t.disc_number, t.disc_total, t.year, "
    "t.lyrics, ar.name, al.name, al.id, g.name"_s;
// Left joins keep a title in the list when its album, artist or genre has no row; that field then
// reads as absent. The query this is added to must name the track table "t".
const QString kNameJoins =
    u" LEFT JOIN album_table al ON al.id = t.album"
    " LEFT JOIN artist_table ar ON ar.name = t.artist"
    " LEFT JOIN genre_table g ON g.name = t.genre"_s;

// A pinned album whose titles are all gone keeps its row, so that its pin returns with it;
// until then it is not listed. The condition follows a WHERE clause on album_table.
const QString kShownAlbum = u" AND (pinned = 0 OR id IN (SELECT album FROM track_table))"_s;

// Artist, album and genre names repeat across neighbouring titles (rows come in the order
// of the scan, folder by folder): a name whose bytes match the previous row's is neither
// converted nor copied again, which keeps a 50,000-title list small and quick to build.
class NamePool {
public:
    // `known`: where given, a name outside it reads as absent, as a join on its table would.
    template <typename Row>
    std::optional<QString> take(const Row& st, int column, const QSet<QString>* known = nullptr) {
        // A null leaves the slot as it is, so the name before a gap can still be reused after it.
        if (st.isNull(column)) return std::nullopt;
        // There is one slot per column, so the names of a row do not push each other out. The
        // columns read here are 8, 9 and 11, which stay distinct modulo 16.
        Slot& slot = slots_[column % kSlots];
        const QByteArrayView bytes = st.utf8(column);
        // The flag is needed because an unused slot holds empty bytes, which would otherwise match
        // an empty name and return no text for it.
        if (slot.filled && bytes == QByteArrayView(slot.bytes)) return slot.text;
        slot.filled = true;
        // The slot keeps its own copy, since it outlives the row the view points into.
        slot.bytes = bytes.toByteArray();
        slot.text = QString::fromUtf8(bytes);
        // An unknown name is remembered as absent while its bytes stay in the slot, so the next
        // row with the same name gets the same answer without another lookup.
        if (known && !known->contains(*slot.text)) slot.text.reset();
        return slot.text;
    }

private:
    struct Slot {
        bool filled = false;
        QByteArray bytes;
        std::optional<QString> text;
    };
    static constexpr int kSlots = 16;
    Slot slots_[kSlots];
};

// The artist and genre tables' names, for reading a whole list without joining on them.
struct KnownNames {
    QSet<QString> artists;
    QSet<QString> genres;
};

// `Row`: a statement on its current row, or a captured row.
template <typename Row>
Audio readAudio(const Row& st, NamePool& pool, const KnownNames* known = nullptr) {
    // Columns 0 to 11 are read by position. kAudioColumns and the select in readAllTracks must
    // both keep this order; a caller that needs the row id adds it behind them, at 12.
    AudioData d;
    d.path = st.text(0);
    d.audioType = AudioType::local;
    d.title = st.text(1);
    d.durationMs = st.optionalReal(2);
    d.trackNumber = st.optionalInteger(3);
    d.discNumber = st.optionalInteger(4);
    d.discTotal = st.optionalInteger(5);
    d.year = st.optionalInteger(6);
    d.lyrics = st.optionalText(7);
    // With `known`, columns 8 and 11 hold the names as the title's row stores them and are checked
    // against the sets. Without it they come from the joined tables, where a missing name is
    // already null. The album name comes from a join in both cases.
    d.artist = pool.take(st, 8, known ? &known->artists : nullptr);
    d.albumArtist = d.artist;  // the title's own album-artist column is not read back
    d.album = pool.take(st, 9);
    d.albumDbId = st.optionalInteger(10);
    d.genre = pool.take(st, 11, known ? &known->genres : nullptr);
    return Audio(std::move(d));
}

// The query has to start with kAudioColumns. One pool serves the whole result, so runs of titles
// by one artist share their text.
QList<Audio> queryAudios(SqlConnection& c, const QString& sql, const SqlArgs& args = {}) {
    QList<Audio> audios;
    NamePool pool;
    c.query(sql, args, [&](SqlStatement& st) { audios.append(readAudio(st, pool)); });
    return audios;
}

QStringList queryTexts(SqlConnection& c, const QString& sql, const SqlArgs& args = {}) {
    QStringList texts;
    c.query(sql, args, [&](SqlStatement& st) { texts.append(st.text(0)); });
    return texts;
}

QList<qint64> queryIds(SqlConnection& c, const QString& sql, const SqlArgs& args = {}) {
    QList<qint64> ids;
    c.query(sql, args, [&](SqlStatement& st) { ids.append(st.integer(0)); });
    return ids;
}

// Sorts `items` by the natural order of the text that `textOf` gives, each key built once.
template <typename T, typename F>
QList<T> sortedNaturally(QList<T> items, F textOf) {
    std::vector<QString> texts;
    texts.reserve(size_t(items.size()));
    for (const T& item : items) texts.push_back(textOf(item));
    QList<T> sorted;
    sorted.reserve(items.size());
    // Taking an item moves it out of the input, so this relies on each index coming up once. For
    // the texts "b", "a" the indices are 1, 0, and the items come out in that order.
    for (qsizetype i : NaturalOrder::sortedIndices(texts)) sorted.append(std::move(items[i]));
    return sorted;
}

// --- Import -----------------------------------------------------------------------------

bool isLocalTitle(const Audio& a) { return a.audioType() == AudioType::local && a.path() && !a.path()->isEmpty(); }

// Under this many titles, each one is looked up by itself; above it, all stored keys are
// loaded once (a scan, an imported playlist file).
constexpr qsizetype kBulk = 64;

// A set of stored texts of one column, loaded whole or asked for one at a time.
class StoredTexts {
public:
    // Table and column names cannot be bound as SQL parameters, so they are put into the
    // statement's text; callers pass fixed names. The text to look for is bound.
    StoredTexts(SqlConnection& c, const QString& table, const QString& column, bool loadAll)
        : c_(c), loaded_(loadAll),
          lookup_(u"SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1"_s.arg(table, column)) {
        if (loadAll) {
            c.query(u"SELECT %1 FROM %2"_s.arg(column, table), {},
                    [&](SqlStatement& st) { known_.insert(st.text(0)); });
        }
    }
    // After a full load a miss is final and costs no query. In the other mode a hit is remembered
    // but a miss is not, so an absent text is asked for again until it is added.
    bool contains(const QString& text) {
        if (known_.contains(text)) return true;
        if (loaded_) return false;
        const bool found = c_.queryValue(lookup_, {text}).has_value();
        if (found) known_.insert(text);
        return found;
    }
    // To be called for each text the caller stores. After a full load the table is not read again,
    // so a text left out here would still count as missing.
    void add(const QString& text) { known_.insert(text); }

private:
    // A reference to the job's connection, so an object of this class must not outlive the job
    // that made it.
    SqlConnection& c_;
    bool loaded_;
    QString lookup_;
    QSet<QString> known_;
};

// Treats an empty tag as no tag, so that it is stored as null and gets no row in a name table.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

// " Rock " becomes "Rock", and a genre of blanks becomes absent. The import uses this for the
// genre's row and for the title's column alike; if they differed, the join on the name would not
// find the genre.
std::optional<QString> trimmedGenre(const std::optional<QString>& genre) {
    if (!genre) return std::nullopt;
    return nonEmpty(genre->trimmed());
}

// Adds titles that are not stored yet, along with the artists, genres, albums and art they need.
// It opens no transaction itself, so callers run it inside theirs. Albums are settled before a
// title's row is written, because the row holds the album's id.
void persistAudiosIn(SqlConnection& c, const QList<Audio>& audios) {
    if (audios.isEmpty()) return;
    // 63 titles are looked up one by one, while 64 load the stored names, paths and albums up
    // front.
    const bool bulk = audios.size() >= kBulk;

    // Artists: every non-empty artist and album artist, first seen first.
    StoredTexts artists(c, u"artist_table"_s, u"name"_s, bulk);
    for (const Audio& a : audios) {
        // The album artist gets a row as well, so the artist list can hold a name that no title
        // has as its artist.
        for (const auto& name : {nonEmpty(a.artist()), nonEmpty(a.albumArtist())}) {
            if (name && !artists.contains(*name)) {
                c.execute(u"INSERT OR IGNORE INTO artist_table (name) VALUES (?)"_s, {*name});
                artists.add(*name);
            }
        }
    }

    // Genres, trimmed.
    StoredTexts genres(c, u"genre_table"_s, u"name"_s, bulk);
    for (const Audio& a : audios) {
        if (const auto genre = trimmedGenre(a.genre()); genre && !genres.contains(*genre)) {
            c.execute(u"INSERT OR IGNORE INTO genre_table (name) VALUES (?)"_s, {*genre});
            genres.add(*genre);
        }
    }

    // Albums by (artist, name); the name falls back to the title, then the path.
    QHash<std::pair<QString, QString>, qint64> albums;
    // A title without an album tag gets an album named after itself: "Intro" by A gives the key
    // (A, "Intro"). A missing artist becomes empty text, not null, so that comparing with "=" in
    // SQL finds the album again.
    auto albumKey = [](const Audio& a) {
        QString name = a.album().value_or(QString());
        if (name.isEmpty()) name = a.title().value_or(QString());
        if (name.isEmpty()) name = a.path().value_or(QString());
        return std::pair(nonEmpty(a.artist()).value_or(QString()), name);
    };
    // The key is (artist, name), while the query returns the name in column 1 and the artist in
    // column 2, hence the swapped order.
    if (bulk) {
        c.query(u"SELECT id, name, artist FROM album_table"_s, {}, [&](SqlStatement& st) {
            albums.insert(std::pair(st.text(2), st.text(1)), st.integer(0));
        });
    }
    // Finds or creates an album: first the map, then the table unless it was loaded whole, then a
    // new unpinned row. Whatever is found or created goes into the map, so later titles of that
    // album in this import get the same id.
    auto albumId = [&](const std::pair<QString, QString>& key) -> qint64 {
        if (auto it = albums.constFind(key); it != albums.constEnd()) return *it;
        if (!bulk) {
            if (auto id = c.queryValue(u"SELECT id FROM album_table WHERE artist = ? AND name = ? LIMIT 1"_s,
                                       {key.first, key.second})) {
                const qint64 found = std::get<qint64>(*id);
                albums.insert(key, found);
                return found;
            }
        }
        c.execute(u"INSERT INTO album_table (name, artist, pinned) VALUES (?, ?, 0)"_s, {key.second, key.first});
        // Has to be read right after the insert, before another one replaces the last row id.
        const qint64 id = c.lastInsertRowId();
        albums.insert(key, id);
        return id;
    };

    // Titles: a path already stored, or taken earlier in this import, is left alone.
    StoredTexts paths(c, u"track_table"_s, u"path"_s, bulk);
    // Holds one picture per album, taken from the first new title that brings one. The list beside
    // it keeps the order in which albums were met, which a hash does not.
    QHash<qint64, std::pair<QByteArray, QString>> art;
    QList<qint64> artOrder;
    for (const Audio& a : audios) {
        // Titles skipped here add no album and no picture, though their artist and genre rows were
        // already added above.
        if (!a.path() || a.path()->isEmpty() || paths.contains(*a.path())) continue;
        // Noting the path at once makes a second title with the same path in this list count as
        // stored.
        paths.add(*a.path());
        const std::optional<QString> artist = nonEmpty(a.artist());
        const std::optional<QString> albumArtist = nonEmpty(a.albumArtist());
        const qint64 album = albumId(albumKey(a));
        // A title without a name is stored under its path. Optional values go in as null when
        // absent, and the genre is trimmed the same way as for its own row.
        c.execute(u"INSERT INTO track_table (name, path, album, artist, album_artist, disc_number, "
                  "disc_total, duration_ms, genre, track_number, year, lyrics) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {a.title().value_or(*a.path()), *a.path(), album, toSqlValue(artist),
                   toSqlValue(albumArtist), toSqlValue(a.discNumber()), toSqlValue(a.discTotal()),
                   toSqlValue(a.durationMs()), toSqlValue(trimmedGenre(a.genre())),
                   toSqlValue(a.trackNumber()), toSqlValue(a.year()), toSqlValue(a.lyrics())});
        // Both the bytes and the MIME type are needed. A title with only one of them does not take
        // the album's place, so a later title can still supply the picture.
        if (a.pictureData() && !a.pictureData()->isEmpty() && a.pictureMimeType() && !art.contains(album)) {
            art.insert(album, std::pair(*a.pictureData(), *a.pictureMimeType()));
            artOrder.append(album);
        }
    }

    // Album art from the imported titles' pictures; an album that has art keeps it.
    for (qint64 album : artOrder) {
        const auto& [data, mime] = art[album];
        c.execute(u"INSERT OR IGNORE INTO album_art_table (album, picture_data, picture_mime_type) "
                  "VALUES (?, ?, ?)"_s,
                  {album, data, mime});
    }
}

// --- Playlists --------------------------------------------------------------------------

std::optional<qint64> playlistId(SqlConnection& c, const QString& name) {
    const auto id = c.queryValue(u"SELECT id FROM playlist_table WHERE name = ? LIMIT 1"_s, {name});
    if (!id) return std::nullopt;
    return std::get<qint64>(*id);
}

bool isStoredPath(SqlConnection& c, const QString& path) {
    return c.queryValue(u"SELECT 1 FROM track_table WHERE path = ? LIMIT 1"_s, {path}).has_value();
}

// Order and repeats are kept, while titles that are not local or have no path are dropped. An
// absent list and an empty one both give no paths, so callers that treat them differently test the
// optional themselves.
QStringList localPaths(const std::optional<QList<Audio>>& audios) {
    QStringList paths;
    if (!audios) return paths;
    for (const Audio& a : *audios) {
        if (isLocalTitle(a)) paths.append(*a.path());
    }
    return paths;
}

// A name that the side panel and the router can tell apart from every other page.
void checkPlaylistName(SqlConnection& c, const QString& name) {
    // Throws on the first rule the name breaks and returns nothing when it passes. A name of
    // blanks is refused, but other names are compared untrimmed.
    if (name.trimmed().isEmpty()) throw PlaylistNameException(u"A playlist needs a name."_s);
    if (LocalAudioDao::reservedPageIds().contains(name))
        throw PlaylistNameException(u"\"%1\" is the name of a page and cannot name a playlist."_s.arg(name));
    if (playlistId(c, name))
        throw PlaylistNameException(u"A playlist named \"%1\" already exists."_s.arg(name));
    bool isNumber = false;
    // Only a number in its plain form clashes with an album id: "42" is refused while album 42 is
    // pinned, but "042" also reads as 42, prints back differently and is allowed.
    const qint64 number = name.toLongLong(&isNumber);
    if (isNumber && QString::number(number) == name &&
        c.queryValue(u"SELECT 1 FROM album_table WHERE id = ? AND pinned = 1"_s, {number}))
        throw PlaylistNameException(
            u"\"%1\" is the id of a pinned album and cannot name a playlist."_s.arg(name));
}

// The visible entries of a list (those whose title is stored), as (row id, path) in order.
QList<std::pair<qint64, QString>> visibleEntries(SqlConnection& c, const QString& sql, const SqlArgs& args) {
    // The query must return the entry's row id first and the path second.
    QList<std::pair<qint64, QString>> entries;
    c.query(sql, args, [&](SqlStatement& st) { entries.append(std::pair(st.integer(0), st.text(1))); });
    return entries;
}

// The join hides entries whose title is not stored. Entry ids give the order of the playlist, so a
// position in this list counts visible entries only.
QList<std::pair<qint64, QString>> playlistEntries(SqlConnection& c, qint64 playlist) {
    return visibleEntries(c,
                          u"SELECT p.id, p.track FROM playlist_track_table p "
                          "JOIN track_table t ON t.path = p.track WHERE p.playlist = ? ORDER BY p.id"_s,
                          {playlist});
}

QList<std::pair<qint64, QString>> likedEntries(SqlConnection& c) {
    return visibleEntries(c,
                          u"SELECT l.id, l.track_id FROM liked_track_table l "
                          "JOIN track_table t ON t.path = l.track_id ORDER BY l.id"_s,
                          {});
}

// Moves one visible entry: the entries keep their row slots and take the reordered paths,
// so entries of titles that are missing for now keep their places.
void moveEntries(SqlConnection& c, const QString& table, const QString& column,
                 const QList<std::pair<qint64, QString>>& entries, int oldIndex, int newIndex) {
    // Suppose rows 1, 4 and 7 hold a, b, c and the new order is b, c, a: row 1 then takes b, row 4
    // takes c and row 7 takes a. A hidden entry in row 5 is not among `entries` and stays between
    // them.
    QStringList paths;
    for (const auto& e : entries) paths.append(e.second);
    const auto moved = ListReorder::reordered(paths, oldIndex, newIndex);
    // No reordered list means there is nothing to move, and the rows stay as they are.
    if (!moved) return;
    const QString sql = u"UPDATE %1 SET %2 = ? WHERE id = ?"_s.arg(table, column);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Rows whose path is the same before and after are not written, so a move between
        // neighbours touches two rows at most.
        if ((*moved)[i] != entries[i].second) c.execute(sql, {(*moved)[i], entries[i].first});
    }
}

// Paths without a stored title are passed over, which is why new titles must be imported first.
// Repeats are not filtered here: a list that holds a title twice gives two entries.
void insertPlaylistEntries(SqlConnection& c, qint64 playlist, const QStringList& paths) {
    for (const QString& path : paths) {
        if (isStoredPath(c, path)) {
            c.execute(u"INSERT INTO playlist_track_table (playlist, track) VALUES (?, ?)"_s, {playlist, path});
        }
    }
}

// One bound value fills all three places marked ?1. A path is added when its title is stored and
// not liked yet, so liking a title twice leaves one entry at its old place.
void addLiked(SqlConnection& c, const QStringList& paths) {
    for (const QString& path : paths) {
        c.execute(u"INSERT INTO liked_track_table (track_id) SELECT ?1 "
                  "WHERE EXISTS (SELECT 1 FROM track_table WHERE path = ?1) "
                  "AND NOT EXISTS (SELECT 1 FROM liked_track_table WHERE track_id = ?1)"_s,
                  {path});
    }
}

void removeLiked(SqlConnection& c, const QStringList& paths) {
    for (const QString& path : paths) c.execute(u"DELETE FROM liked_track_table WHERE track_id = ?"_s, {path});
}

// These actions may bring titles the library does not hold yet. Entries are made for stored paths
// only, so without the import such titles would be left out of the list.
bool importsFirst(const PlaylistChange& change) {
    return change.audios && !change.audios->isEmpty() &&
           (change.action == PlaylistAction::addTo || change.action == PlaylistAction::replaceWith ||
            change.action == PlaylistAction::create);
}

// Applies one change to the playlist named by change.id, inside the caller's transaction. A
// refused name leaves as a PlaylistNameException; a change that lacks what its action needs does
// nothing.
void applyPlaylistChangeIn(SqlConnection& c, const PlaylistChange& change) {
    // A move within the liked titles can also arrive as a playlist change. It is handled before
    // the lookup by name and returns even without indexes, so the id is not taken for a playlist's
    // name.
    if (change.id == QStringView(PlaylistChange::likedAudiosId) && change.action == PlaylistAction::moveWithin) {
        if (change.oldIndex && change.newIndex)
            moveEntries(c, u"liked_track_table"_s, u"track_id"_s, likedEntries(c), *change.oldIndex, *change.newIndex);
        return;
    }
    // Comes before the lookup, so titles sent to a playlist that does not exist are still added to
    // the library.
    if (importsFirst(change)) persistAudiosIn(c, *change.audios);

    const std::optional<qint64> playlist = playlistId(c, change.id);
    // For an unknown name just a create goes on; the other actions end quietly.
    if (!playlist) {
        if (change.action != PlaylistAction::create) return;
        checkPlaylistName(c, change.id);
        c.execute(u"INSERT INTO playlist_table (name, from_external_source) VALUES (?, ?)"_s,
                  {change.id, toSqlValue(change.fromExternalSource)});
        // The playlist's id is read as an argument, before the call starts to insert entries,
        // since each entry inserted becomes the new last row id.
        insertPlaylistEntries(c, c.lastInsertRowId(), localPaths(change.audios));
        return;
    }

    const qint64 id = *playlist;
    switch (change.action) {
        case PlaylistAction::create:
            throw PlaylistNameException(u"A playlist named \"%1\" already exists."_s.arg(change.id));
        case PlaylistAction::addTo: {
            if (!change.audios) return;
            // Starts from the stored entries, hidden ones included, and grows with each path
            // taken. Adding b, c, c to a playlist of a, b therefore appends a single c.
            QSet<QString> present;
            c.query(u"SELECT track FROM playlist_track_table WHERE playlist = ?"_s, {id},
                    [&](SqlStatement& st) { present.insert(st.text(0)); });
            QStringList added;
            for (const QString& path : localPaths(change.audios)) {
                if (present.contains(path)) continue;
                present.insert(path);
                added.append(path);
            }
            insertPlaylistEntries(c, id, added);
            return;
        }
        case PlaylistAction::replaceWith:
            // A list that is present but empty clears the playlist, while an absent one leaves it
            // alone.
            if (!change.audios) return;
            c.execute(u"DELETE FROM playlist_track_table WHERE playlist = ?"_s, {id});
            insertPlaylistEntries(c, id, localPaths(change.audios));
            return;
        case PlaylistAction::removeFrom:
            if (!change.audios) return;
            for (const QString& path : localPaths(change.audios)) {
                // Removes the earliest entry of that path and no more. In a playlist of a, b, a,
                // removing a once leaves b, a; naming it twice removes both.
                c.execute(u"DELETE FROM playlist_track_table WHERE id = (SELECT id FROM playlist_track_table "
                          "WHERE playlist = ? AND track = ? ORDER BY id LIMIT 1)"_s,
                          {id, path});
            }
            return;
        case PlaylistAction::moveWithin:
            // Both indexes count the visible entries, as the listed playlist shows them.
            if (change.oldIndex && change.newIndex)
                moveEntries(c, u"playlist_track_table"_s, u"track"_s, playlistEntries(c, id), *change.oldIndex,
                            *change.newIndex);
            return;
        case PlaylistAction::updateName:
            // Must stand before the name check, which would refuse the playlist's own name as
            // taken.
            if (!change.newName || *change.newName == change.id) return;
            checkPlaylistName(c, *change.newName);
            // Entries refer to the playlist by id, so they stay with it when its name changes.
            c.execute(u"UPDATE playlist_table SET name = ? WHERE id = ?"_s, {*change.newName, id});
            return;
        case PlaylistAction::delete_:
            // The entries are deleted explicitly, so none is left pointing at an id whose playlist
            // is gone.
            c.execute(u"DELETE FROM playlist_track_table WHERE playlist = ?"_s, {id});
            c.execute(u"DELETE FROM playlist_table WHERE id = ?"_s, {id});
            return;
    }
}

void applyLikedChangeIn(SqlConnection& c, const PlaylistChange& change) {
    if (importsFirst(change)) persistAudiosIn(c, *change.audios);
    const QStringList paths = localPaths(change.audios);
    switch (change.action) {
        case PlaylistAction::addTo:
            if (change.audios) addLiked(c, paths);
            return;
        case PlaylistAction::replaceWith:
            if (!change.audios) return;
            // Just the given titles are taken out and added again, which puts them at the end in
            // the given order. With a, b, c liked, the list b, a gives c, b, a.
            removeLiked(c, paths);
            addLiked(c, paths);
            return;
        case PlaylistAction::removeFrom:
            if (change.audios) removeLiked(c, paths);
            return;
        case PlaylistAction::moveWithin:
            if (change.oldIndex && change.newIndex)
                moveEntries(c, u"liked_track_table"_s, u"track_id"_s, likedEntries(c), *change.oldIndex,
                            *change.newIndex);
            return;
        // The other actions do not alter the liked entries.
        default:
            return;
    }
}

}  // namespace

LocalAudioDao::LocalAudioDao(std::shared_ptr<Database> database) : db_(std::move(database)) {}

// Built once, on the first call. checkPlaylistName compares with these by exact case, so "radio"
// is refused as a playlist name and "Radio" is not.
const QStringList& LocalAudioDao::reservedPageIds() {
    static const QStringList ids{u"localAudio"_s, u"likedAudios"_s,  u"radio"_s,           u"podcasts"_s,
                                 u"settings"_s,   u"searchPageId"_s, u"newCustomContent"_s};
    return ids;
}

// --- Import -----------------------------------------------------------------------------

QCoro::Task<int> LocalAudioDao::getTrackCount() {
    return db_->run([](SqlConnection& c) {
        // COUNT(*) returns one row even for an empty table, so the value is there to be read.
        return int(std::get<qint64>(*c.queryValue(u"SELECT COUNT(*) FROM track_table"_s)));
    });
}

QCoro::Task<void> LocalAudioDao::wipeAllLocalAudioTables() {
    return db_->transaction([](SqlConnection& c) {
        // Pins are a column of album_table, so they go with the albums.
        for (const char16_t* table : {u"artist_table", u"album_table", u"album_art_table", u"genre_table",
                                      u"track_table", u"liked_track_table", u"playlist_track_table",
                                      u"playlist_table"}) {
            c.execute(u"DELETE FROM "_s + QString::fromUtf16(table));
        }
    });
}

QCoro::Task<void> LocalAudioDao::persistAudios(QList<Audio> audios) {
    return db_->transaction([audios = std::move(audios)](SqlConnection& c) { persistAudiosIn(c, audios); });
}

QCoro::Task<void> LocalAudioDao::replaceLibrary(QList<Audio> audios, bool wipeCollections) {
    // Empties the library tables and fills them again in one transaction. Liked titles and
    // playlists refer to paths, so unless they are to be wiped as well they need no change and
    // match the new rows by themselves.
    return db_->transaction([audios = std::move(audios), wipeCollections](SqlConnection& c) {
        // Pins are remembered by name and artist because the album rows are deleted and the new
        // ones need not get the same ids.
        QList<std::pair<QString, QString>> pinned;
        c.query(u"SELECT name, artist FROM album_table WHERE pinned = 1 ORDER BY id"_s, {},
                [&](SqlStatement& st) { pinned.append(std::pair(st.text(0), st.text(1))); });
        for (const char16_t* table : {u"artist_table", u"album_table", u"album_art_table", u"genre_table",
                                      u"track_table"}) {
            c.execute(u"DELETE FROM "_s + QString::fromUtf16(table));
        }
        if (wipeCollections) {
            for (const char16_t* table : {u"liked_track_table", u"playlist_track_table", u"playlist_table"}) {
                c.execute(u"DELETE FROM "_s + QString::fromUtf16(table));
            }
            // Wiping the collections drops the pins too, so the loop at the end has nothing to
            // restore.
            pinned.clear();
        }
        persistAudiosIn(c, audios);
        for (const auto& [name, artist] : pinned) {
            // An album not found this time keeps its pin in a row of its own.
            if (c.execute(u"UPDATE album_table SET pinned = 1 WHERE name = ? AND artist = ?"_s,
                          {name, artist}) == 0)
                c.execute(u"INSERT INTO album_table (name, artist, pinned) VALUES (?, ?, 1)"_s,
                          {name, artist});
        }
    });
}

QCoro::Task<QSet<QString>> LocalAudioDao::findAllTrackPaths() {
    return db_->run([](SqlConnection& c) {
        QSet<QString> paths;
        c.query(u"SELECT path FROM track_table"_s, {}, [&](SqlStatement& st) { paths.insert(st.text(0)); });
        return paths;
    });
}

// --- Queries ----------------------------------------------------------------------------

namespace {

// Every title with its row id, in table order. The same rows as kNameJoins gives, without two
// name lookups per title: the artist and genre tables are small and read once. The rows are
// copied raw and turned into records on all cores.
std::pair<QList<Audio>, QList<qint64>> readAllTracks(SqlConnection& c) {
    KnownNames known;
    c.query(u"SELECT name FROM artist_table"_s, {}, [&](SqlStatement& st) { known.artists.insert(st.text(0)); });
    c.query(u"SELECT name FROM genre_table"_s, {}, [&](SqlStatement& st) { known.genres.insert(st.text(0)); });
    // Twelve columns for readAudio and the row id as the thirteenth.
    CapturedRows rows(13);
    const auto count = c.queryValue(u"SELECT count(*) FROM track_table"_s);
    // The count only sizes the buffer; should it be missing or not an integer, zero is used and
    // the rows are still read.
    rows.reserve(count && std::holds_alternative<qint64>(*count) ? std::get<qint64>(*count) : 0, 168);
    // The positions match kAudioColumns, except that 8 and 11 hold the title's own artist and
    // genre columns instead of joined names. This is why readAudio gets `known` below.
    c.query(u"SELECT t.path, t.name, t.duration_ms, t.track_number, t.disc_number, t.disc_total, t.year, "
            "t.lyrics, t.artist, al.name, al.id, t.genre, t.rowid FROM track_table t"
            " LEFT JOIN album_table al ON al.id = t.album"_s,
            {}, [&](SqlStatement& st) { rows.append(st); });
    constexpr qsizetype kPerChunk = 4096;
    // The vector has its full size before the work starts, and a chunk writes to its own element,
    // so the chunks need no lock between them.
    auto parts = std::vector<QList<Audio>>(size_t(Parallel::chunkCount(rows.size(), kPerChunk)));
    Parallel::forChunks(rows.size(), kPerChunk, [&](int chunk, qsizetype begin, qsizetype end) {
        // A pool changes as it reads, so each chunk has its own. The sets in `known` are shared,
        // but they are just read.
        NamePool pool;
        QList<Audio> part;  // filled here and stored once: list headers share cache lines
        part.reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i) part.append(readAudio(rows.row(i), pool, &known));
        parts[size_t(chunk)] = std::move(part);
    });
    QList<Audio> audios;
    audios.reserve(rows.size());
    // The parts are joined by chunk number, which keeps the titles in the order of the captured
    // rows. The ids below follow that order too, and callers pair the two lists by index.
    for (QList<Audio>& part : parts) audios.append(std::move(part));
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) ids.append(rows.row(i).integer(12));
    return {std::move(audios), std::move(ids)};
}

// Up to this many ids are looked up by id; more are picked out of one read of all titles.
constexpr qsizetype kIdLookup = 512;

}  // namespace

QCoro::Task<QList<Audio>> LocalAudioDao::findAllTracks() {
    return db_->run([](SqlConnection& c) {
        auto [audios, ids] = readAllTracks(c);
        // The sort runs on the titles after reading, as the natural order is computed here and not
        // by the query. A title without a name sorts as empty text.
        return sortedNaturally(std::move(audios), [](const Audio& a) { return a.title().value_or(QString()); });
    });
}

QCoro::Task<QList<qint64>> LocalAudioDao::findAllTrackIds() {
    return db_->run([](SqlConnection& c) {
        // Only the titles are read: the keys of the order, dropped once sorted.
        std::vector<QString> titles;
        QList<qint64> ids;
        const auto count = c.queryValue(u"SELECT count(*) FROM track_table"_s);
        const qsizetype expected = count && std::holds_alternative<qint64>(*count) ? std::get<qint64>(*count) : 0;
        titles.reserve(size_t(expected));
        ids.reserve(expected);
        c.query(u"SELECT rowid, name FROM track_table"_s, {}, [&](SqlStatement& st) {
            ids.append(st.integer(0));
            // A null name still adds an empty key. Skipping it would shift the titles against the
            // ids, and the sorted indexes would pick wrong rows.
            titles.push_back(st.isNull(1) ? QString() : st.text(1));
        });
        QList<qint64> sorted;
        sorted.reserve(ids.size());
        for (qsizetype i : NaturalOrder::sortedIndices(titles)) sorted.append(ids[i]);
        return sorted;
    });
}

QCoro::Task<QList<std::optional<Audio>>> LocalAudioDao::findTracksByIds(QList<qint64> ids) {
    return db_->run([ids = std::move(ids)](SqlConnection& c) {
        QHash<qint64, Audio> found;
        // 512 ids still go into one IN list; from 513 on the whole library is read and the wanted
        // titles are picked from the hash.
        if (ids.size() > kIdLookup) {
            auto [audios, rowIds] = readAllTracks(c);
            found.reserve(audios.size());
            for (qsizetype i = 0; i < audios.size(); ++i) found.insert(rowIds[i], std::move(audios[i]));
        } else if (!ids.isEmpty()) {
            QString marks = u"?"_s.repeated(ids.size());
            for (qsizetype i = marks.size() - 1; i > 0; --i) marks.insert(i, u',');
            SqlArgs args;
            args.reserve(ids.size());
            for (qint64 id : ids) args.append(id);
            NamePool pool;
            // The row id comes after the twelve title columns, at 12, and keys the hash, since the
            // database may return the rows in another order than the ids were given.
            c.query(u"SELECT "_s + kAudioColumns + u", t.rowid FROM track_table t"_s + kNameJoins +
                        u" WHERE t.rowid IN ("_s + marks + u')',
                    args, [&](SqlStatement& st) { found.insert(st.integer(12), readAudio(st, pool)); });
        }
        QList<std::optional<Audio>> ordered;
        ordered.reserve(ids.size());
        // The result has one place for each given id, in the given order, and an id without a
        // title gives an empty place. Titles are copied out of the hash, not moved, so an id given
        // twice is filled both times.
        for (qint64 id : ids) {
            auto it = found.find(id);
            ordered.append(it == found.end() ? std::nullopt : std::optional<Audio>(*it));
        }
        return ordered;
    });
}

QCoro::Task<QList<Audio>> LocalAudioDao::loadAlbum(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) {
        // SQLite sorts null first, so titles without a disc number come before disc 1, and within
        // a disc those without a track number come first.
        return queryAudios(c,
                           u"SELECT "_s + kAudioColumns + u" FROM track_table t"_s + kNameJoins +
                               u" WHERE al.id = ? ORDER BY t.disc_number, t.track_number"_s,
                           {albumId});
    });
}

QCoro::Task<QList<Audio>> LocalAudioDao::loadTitlesOfArtist(QString artist, AudioFilter filter) {
    return db_->run([artist = std::move(artist), filter](SqlConnection& c) {
        QString order;
        // A sort order cannot be bound as a parameter, so it is picked from fixed texts. Values
        // without a case of their own sort by album name, then disc and track.
        switch (static_cast<int>(filter)) {
            case 0: order = u"t.disc_number, t.track_number"_s; break;
            case 1: order = u"t.name"_s; break;
            case 5: order = u"t.year"_s; break;
            default: order = u"al.name, t.disc_number, t.track_number"_s; break;
        }
        // The joins are written out instead of using kNameJoins because the artist is an inner
        // join here: the artist must have a row of its own for its titles to be listed.
        return queryAudios(c,
                           u"SELECT "_s + kAudioColumns +
                               u" FROM track_table t LEFT JOIN album_table al ON al.id = t.album"
                               " JOIN artist_table ar ON ar.name = t.artist"
                               " LEFT JOIN genre_table g ON g.name = t.genre"
                               " WHERE ar.name = ? ORDER BY "_s +
                               order,
                           {artist});
    });
}

QCoro::Task<QList<Audio>> LocalAudioDao::findLikedAudios() {
    return db_->run([](SqlConnection& c) {
        // Likes whose title is not stored drop out through the join. The entry ids give the order,
        // so moveEntries and this list agree on positions.
        return queryAudios(c, u"SELECT "_s + kAudioColumns +
                                  u" FROM liked_track_table l JOIN track_table t ON t.path = l.track_id"_s +
                                  kNameJoins + u" ORDER BY l.id"_s);
    });
}

QCoro::Task<QSet<QString>> LocalAudioDao::findLikedAudioPaths() {
    return db_->run([](SqlConnection& c) {
        QSet<QString> paths;
        // Reads the entries without joining the titles, so unlike findLikedAudios it also returns
        // paths that are not in the library at the moment.
        c.query(u"SELECT track_id FROM liked_track_table"_s, {}, [&](SqlStatement& st) { paths.insert(st.text(0)); });
        return paths;
    });
}

QCoro::Task<QStringList> LocalAudioDao::findAllPlaylistIDs() {
    return db_->run([](SqlConnection& c) { return queryTexts(c, u"SELECT name FROM playlist_table ORDER BY id"_s); });
}

QCoro::Task<std::optional<QList<Audio>>> LocalAudioDao::findPlaylistById(QString name) {
    return db_->run([name = std::move(name)](SqlConnection& c) -> std::optional<QList<Audio>> {
        const auto id = playlistId(c, name);
        // An unknown playlist gives no list, while a known one without visible titles gives an
        // empty list.
        if (!id) return std::nullopt;
        return queryAudios(c,
                           u"SELECT "_s + kAudioColumns +
                               u" FROM playlist_track_table p JOIN track_table t ON t.path = p.track"_s +
                               kNameJoins + u" WHERE p.playlist = ? ORDER BY p.id"_s,
                           {*id});
    });
}

QCoro::Task<bool> LocalAudioDao::isPlaylistSaved(QString name) {
    return db_->run([name = std::move(name)](SqlConnection& c) { return playlistId(c, name).has_value(); });
}

QCoro::Task<std::optional<qint64>> LocalAudioDao::findPlaylistByName(QString name) {
    return db_->run([name = std::move(name)](SqlConnection& c) { return playlistId(c, name); });
}

QCoro::Task<std::optional<QString>> LocalAudioDao::findTrackIdByPath(std::optional<QString> path) {
    return db_->run([path = std::move(path)](SqlConnection& c) -> std::optional<QString> {
        // The path itself is the id returned: it comes back unchanged when a title is stored under
        // it.
        if (!path || !isStoredPath(c, *path)) return std::nullopt;
        return path;
    });
}

QCoro::Task<QStringList> LocalAudioDao::findAllArtists() {
    return db_->run([](SqlConnection& c) {
        return QStringList(sortedNaturally(queryTexts(c, u"SELECT name FROM artist_table"_s),
                                           [](const QString& s) { return s; }));
    });
}

QCoro::Task<QStringList> LocalAudioDao::findAllGenres() {
    return db_->run([](SqlConnection& c) {
        return QStringList(sortedNaturally(queryTexts(c, u"SELECT name FROM genre_table"_s),
                                           [](const QString& s) { return s; }));
    });
}

QCoro::Task<QList<qint64>> LocalAudioDao::findAllAlbumIDs() {
    return db_->run([](SqlConnection& c) {
        QList<std::pair<qint64, QString>> albums;
        // "WHERE 1" is true for every row and is there so that kShownAlbum, which begins with AND,
        // can follow it.
        c.query(u"SELECT id, name FROM album_table WHERE 1"_s + kShownAlbum, {},
                [&](SqlStatement& st) { albums.append(std::pair(st.integer(0), st.text(1))); });
        // The names are needed for sorting alone; the ids travel with them and are then copied
        // out.
        albums = sortedNaturally(std::move(albums), [](const auto& a) { return a.second; });
        QList<qint64> ids;
        ids.reserve(albums.size());
        for (const auto& a : albums) ids.append(a.first);
        return ids;
    });
}

QCoro::Task<QList<qint64>> LocalAudioDao::findAlbumIDsOfArtist(QString artist) {
    return db_->run([artist = std::move(artist)](SqlConnection& c) {
        return queryIds(
            c, u"SELECT id FROM album_table WHERE artist = ?"_s + kShownAlbum + u" ORDER BY id"_s,
            {artist});
    });
}

QCoro::Task<QList<qint64>> LocalAudioDao::findAlbumIDsOfGenre(QString genre) {
    return db_->run([genre = std::move(genre)](SqlConnection& c) {
        // DISTINCT is needed because several titles of one album can share the genre. The albums
        // are found through their titles, so the kShownAlbum condition is not needed here.
        return queryIds(c, u"SELECT DISTINCT album FROM track_table WHERE genre = ? AND album IS NOT NULL"_s, {genre});
    });
}

QCoro::Task<std::optional<QString>> LocalAudioDao::findAlbumName(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) -> std::optional<QString> {
        const auto v = c.queryValue(u"SELECT name FROM album_table WHERE id = ?"_s, {albumId});
        if (!v) return std::nullopt;
        return std::get<QString>(*v);
    });
}

QCoro::Task<std::optional<QString>> LocalAudioDao::findArtistOfAlbum(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) -> std::optional<QString> {
        const auto v = c.queryValue(u"SELECT artist FROM album_table WHERE id = ?"_s, {albumId});
        if (!v) return std::nullopt;
        return std::get<QString>(*v);
    });
}

QCoro::Task<std::optional<qint64>> LocalAudioDao::findAlbumIdForArtistAndAlbum(QString album, QString artist) {
    return db_->run([album = std::move(album), artist = std::move(artist)](SqlConnection& c) -> std::optional<qint64> {
        const auto v = c.queryValue(u"SELECT id FROM album_table WHERE artist = ? AND name = ? LIMIT 1"_s,
                                    {artist, album});
        if (!v) return std::nullopt;
        return std::get<qint64>(*v);
    });
}

QCoro::Task<QList<qint64>> LocalAudioDao::findPinnedAlbumIDs() {
    return db_->run([](SqlConnection& c) {
        // Lists pinned albums that have at least one title. An album that lost its titles keeps
        // its pin but is left out until they return.
        return queryIds(
            c, u"SELECT id FROM album_table WHERE pinned = 1"_s + kShownAlbum + u" ORDER BY id"_s);
    });
}

QCoro::Task<bool> LocalAudioDao::isAlbumPinned(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) {
        // Looks at the pin alone, so it also returns true for a pinned album without titles, which
        // findPinnedAlbumIDs leaves out.
        return c.queryValue(u"SELECT 1 FROM album_table WHERE id = ? AND pinned = 1"_s, {albumId}).has_value();
    });
}

QCoro::Task<LocalSearchResult> LocalAudioDao::search(QString query) {
    return db_->run([query = std::move(query)](SqlConnection& c) {
        // Both sides fully case-folded ("ÄRZTE" finds "Ärzte", "STRASSE" finds "Straße");
        // "%" and "_" in the text stay wildcards.
        const QString pattern = u'%' + query + u'%';
        // The %1 is replaced by the column to search in, and the pattern is bound to the question
        // mark. The text may stand anywhere in a name, and an empty query gives "%%", which
        // matches every name.
        const QString match = u" casefold(%1) LIKE casefold(?)"_s;
        LocalSearchResult r;
        r.titles = queryAudios(c,
                               u"SELECT "_s + kAudioColumns + u" FROM track_table t"_s +
                                   kNameJoins + u" WHERE"_s + match.arg(u"t.name"_s),
                               {pattern});
        r.artists = queryTexts(c, u"SELECT name FROM artist_table WHERE"_s + match.arg(u"name"_s),
                               {pattern});
        // Albums come back as ids, and those hidden from the album lists are hidden here as well.
        r.albums =
            queryIds(c, u"SELECT id FROM album_table WHERE"_s + match.arg(u"name"_s) + kShownAlbum,
                     {pattern});
        r.genres = queryTexts(c, u"SELECT name FROM genre_table WHERE"_s + match.arg(u"name"_s),
                              {pattern});
        r.playlists = queryTexts(
            c, u"SELECT name FROM playlist_table WHERE"_s + match.arg(u"name"_s), {pattern});
        return r;
    });
}

// --- Covers -----------------------------------------------------------------------------

QCoro::Task<std::optional<QByteArray>> LocalAudioDao::getAlbumCover(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) -> std::optional<QByteArray> {
        const auto v = c.queryValue(u"SELECT picture_data FROM album_art_table WHERE album = ? LIMIT 1"_s, {albumId});
        // A row without picture data counts as no cover, the same as a missing row.
        if (!v || isSqlNull(*v)) return std::nullopt;
        if (const auto* bytes = std::get_if<QByteArray>(&*v)) return *bytes;
        // SQLite stores a type with each value, so picture data may come back as text; its UTF-8
        // bytes are then returned.
        if (const auto* text = std::get_if<QString>(&*v)) return text->toUtf8();
        return std::nullopt;
    });
}

QCoro::Task<std::optional<QString>> LocalAudioDao::findPathOfFirstTrackInAlbum(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) -> std::optional<QString> {
        const auto v = c.queryValue(u"SELECT path FROM track_table WHERE album = ? LIMIT 1"_s, {albumId});
        if (!v) return std::nullopt;
        return std::get<QString>(*v);
    });
}

QCoro::Task<void> LocalAudioDao::addAlbumCover(qint64 albumId, QByteArray data, QString mimeType) {
    return db_->transaction([albumId, data = std::move(data), mimeType = std::move(mimeType)](SqlConnection& c) {
        // Replaces art the album already has, unlike an import, which keeps it. When no row was
        // changed, the album has no art yet and one is inserted.
        const int changed = c.execute(
            u"UPDATE album_art_table SET picture_data = ?, picture_mime_type = ? WHERE album = ?"_s,
            {data, mimeType, albumId});
        if (changed == 0) {
            c.execute(u"INSERT OR REPLACE INTO album_art_table (album, picture_data, picture_mime_type) "
                      "VALUES (?, ?, ?)"_s,
                      {albumId, data, mimeType});
        }
    });
}

// --- Playlists, liked titles, pins ------------------------------------------------------

QCoro::Task<void> LocalAudioDao::applyPlaylistChange(PlaylistChange change) {
    // Imported titles and the change to the list share one transaction, so they are stored
    // together.
    return db_->transaction([change = std::move(change)](SqlConnection& c) { applyPlaylistChangeIn(c, change); });
}

QCoro::Task<void> LocalAudioDao::applyLikedChange(PlaylistChange change) {
    return db_->transaction([change = std::move(change)](SqlConnection& c) { applyLikedChangeIn(c, change); });
}

QCoro::Task<void> LocalAudioDao::addLikedAudios(QList<Audio> audios) {
    // The paths are taken out before the job is queued, so it does not carry the whole records.
    // Nothing is imported here: a title that is not stored is not liked.
    return db_->transaction([paths = localPaths(audios)](SqlConnection& c) { addLiked(c, paths); });
}

QCoro::Task<void> LocalAudioDao::removeLikedAudios(QList<Audio> audios) {
    return db_->transaction([paths = localPaths(audios)](SqlConnection& c) { removeLiked(c, paths); });
}

QCoro::Task<void> LocalAudioDao::deletePlaylist(QString name) {
    return db_->transaction([name = std::move(name)](SqlConnection& c) {
        // Goes through the same code as a playlist change, so the entries go too and an unknown
        // name does nothing.
        applyPlaylistChangeIn(c, PlaylistChange{.id = name, .action = PlaylistAction::delete_});
    });
}

QCoro::Task<QList<qint64>> LocalAudioDao::togglePinAlbum(qint64 albumId) {
    return db_->transaction([albumId](SqlConnection& c) {
        // Flips 0 to 1 and back; an unknown id changes no row. The list returned is read in the
        // same transaction and so already shows the new state.
        c.execute(u"UPDATE album_table SET pinned = NOT pinned WHERE id = ?"_s, {albumId});
        return queryIds(
            c, u"SELECT id FROM album_table WHERE pinned = 1"_s + kShownAlbum + u" ORDER BY id"_s);
    });
}

QCoro::Task<void> LocalAudioDao::updateAlbumPinned(qint64 albumId, bool pinned) {
    return db_->run([albumId, pinned](SqlConnection& c) {
        // Sets the given state instead of flipping it, so repeating the call changes nothing more.
        // A single statement needs no explicit transaction around it.
        c.execute(u"UPDATE album_table SET pinned = ? WHERE id = ?"_s, {toSqlValue(pinned), albumId});
    });
}
