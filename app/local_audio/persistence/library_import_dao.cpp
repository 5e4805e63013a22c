/*
 * Writes scanned or imported titles into the library tables and can replace the whole library. An
 * import first adds missing artists and genres, then stores each new path with its album, then
 * fills the name keys and finally adds the album art. Names and paths already stored are
 * recognised through key sets, which also take in what the import itself adds. importIn opens no
 * transaction, so callers run it inside their own and can combine it with other steps.
 */
#include "local_audio/persistence/library_import_dao.h"

#include "common/persistence/database.h"
#include "common/persistence/migrator.h"
#include "common/persistence/tables.h"
#include "local_audio/persistence/library_rows.h"

#include <QHash>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Under this many titles, each one is looked up by itself; above it, all stored keys are
// loaded once (a scan, an imported playlist file).
constexpr qsizetype kBulk = 64;

// The stored keys of one table, loaded whole or asked for one at a time.
class StoredKeys {
public:
    // With all keys loaded a miss is final, so no lookup is set and contains() must return before
    // calling one.
    explicit StoredKeys(QSet<QString> all) : loaded_(true), known_(std::move(all)) {}
    explicit StoredKeys(std::function<bool(const QString&)> lookup) : lookup_(std::move(lookup)) {}

    // Only hits are remembered. A missing key is looked up again next time unless add() has
    // recorded it.
    bool contains(const QString& key) {
        if (known_.contains(key)) return true;
        if (loaded_) return false;
        const bool found = lookup_(key);
        if (found) known_.insert(key);
        return found;
    }
    void add(const QString& key) { known_.insert(key); }

private:
    bool loaded_ = false;
    std::function<bool(const QString&)> lookup_;
    QSet<QString> known_;
};

template <typename Row>
StoredKeys storedNames(SqlConnection& c, bool loadAll) {
    // The lookup holds the connection by reference, so the returned keys must not outlive the job
    // that owns it.
    if (!loadAll) {
        return StoredKeys([&c](const QString& name) {
            return !c.select<Row>(u"name = ?"_s, {name}, u"LIMIT 1"_s).isEmpty();
        });
    }
    QSet<QString> names;
    for (const Row& row : c.template select<Row>()) names.insert(row.name);
    return StoredKeys(std::move(names));
}

// Only the path column: the title table is the big one.
QSet<QString> allTrackPaths(SqlConnection& c) {
    QSet<QString> paths;
    c.query(u"SELECT path FROM track_table"_s, {},
            [&](SqlStatement& st) { paths.insert(st.text(0)); });
    return paths;
}

// Makes empty text count as missing, so that no artist or genre with an empty name is stored.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> trimmedGenre(const std::optional<QString>& genre) {
    if (!genre) return std::nullopt;
    return nonEmpty(genre->trimmed());
}

// Without withCollections the likes and playlists stay. They refer to titles by path, so they
// match again once the same paths are imported.
void deleteLibraryRows(SqlConnection& c, bool withCollections) {
    for (const TableInfo* table : {&ArtistTable::info, &AlbumTable::info, &AlbumArtTable::info,
                                   &GenreTable::info, &TrackTable::info}) {
        c.deleteWhere(*table);
    }
    if (!withCollections) return;
    for (const TableInfo* table :
         {&LikedTrackTable::info, &PlaylistTrackTable::info, &PlaylistTable::info}) {
        c.deleteWhere(*table);
    }
}

}  // namespace

LibraryImportDao::LibraryImportDao(std::shared_ptr<Database> database) : db_(std::move(database)) {}

void LibraryImportDao::importIn(SqlConnection& c, const QList<Audio>& audios) {
    if (audios.isEmpty()) return;
    // 63 titles are still looked up one by one, while 64 load the stored keys at once.
    const bool bulk = audios.size() >= kBulk;

    // Artists: every non-empty artist and album artist, first seen first.
    StoredKeys artists = storedNames<ArtistTableData>(c, bulk);
    for (const Audio& a : audios) {
        for (const auto& name : {nonEmpty(a.artist()), nonEmpty(a.albumArtist())}) {
            if (name && !artists.contains(*name)) {
                c.insert(ArtistTableCompanion::insert(*name), InsertMode::insertOrIgnore);
                artists.add(*name);
            }
        }
    }

    // Genres, trimmed.
    StoredKeys genres = storedNames<GenreTableData>(c, bulk);
    for (const Audio& a : audios) {
        if (const auto genre = trimmedGenre(a.genre()); genre && !genres.contains(*genre)) {
            c.insert(GenreTableCompanion::insert(*genre), InsertMode::insertOrIgnore);
            genres.add(*genre);
        }
    }

    // Albums by (artist, name); the name falls back to the title, then the path.
    QHash<std::pair<QString, QString>, qint64> albums;
    // A title without artist and album but named "Intro" gets the key ("", "Intro"). The artist is
    // the title's own and not the album artist, so one album name under two artists makes two
    // albums.
    auto albumKey = [](const Audio& a) {
        QString name = a.album().value_or(QString());
        if (name.isEmpty()) name = a.title().value_or(QString());
        if (name.isEmpty()) name = a.path().value_or(QString());
        return std::pair(nonEmpty(a.artist()).value_or(QString()), name);
    };
    if (bulk) {
        for (const AlbumTableData& row : c.select<AlbumTableData>())
            albums.insert(std::pair(row.artist, row.name), row.id);
    }
    // Asks the map first. On a miss a small import queries the table, while a bulk import has
    // already loaded every album and can insert at once. Either way the id is kept for the next
    // title of the album.
    auto albumId = [&](const std::pair<QString, QString>& key) -> qint64 {
        if (auto it = albums.constFind(key); it != albums.constEnd()) return *it;
        if (!bulk) {
            const auto found = c.select<AlbumTableData>(u"artist = ? AND name = ?"_s,
                                                        {key.first, key.second}, u"LIMIT 1"_s);
            if (!found.isEmpty()) {
                albums.insert(key, found.first().id);
                return found.first().id;
            }
        }
        AlbumTableCompanion row = AlbumTableCompanion::insert(key.second, key.first);
        row.pinned = false;
        const qint64 id = c.insert(row);
        albums.insert(key, id);
        return id;
    };

    // Titles: a path already stored, or taken earlier in this import, is left alone.
    StoredKeys paths =
        bulk ? StoredKeys(allTrackPaths(c))
             : StoredKeys([&c](const QString& path) { return LibraryRows::isStoredPath(c, path); });
    QHash<qint64, std::pair<QByteArray, QString>> art;
    // QHash has no stable order, so this list keeps the order in which albums first brought a
    // picture.
    QList<qint64> artOrder;
    for (const Audio& a : audios) {
        // Tested before albumId() runs, so a skipped title does not create an album. Its artists
        // and genre were already added above.
        if (!a.path() || a.path()->isEmpty() || paths.contains(*a.path())) continue;
        paths.add(*a.path());
        const qint64 album = albumId(albumKey(a));
        TrackTableCompanion row =
            TrackTableCompanion::insert(a.title().value_or(*a.path()), *a.path());
        row.album = std::optional<qint64>(album);
        row.artist = nonEmpty(a.artist());
        row.albumArtist = nonEmpty(a.albumArtist());
        row.discNumber = a.discNumber();
        row.discTotal = a.discTotal();
        row.durationMs = a.durationMs();
        row.genre = trimmedGenre(a.genre());
        row.trackNumber = a.trackNumber();
        row.year = a.year();
        row.lyrics = a.lyrics();
        c.insert(row);
        // The first new title with both picture and type supplies the album's art. Later pictures
        // of that album are ignored.
        if (a.pictureData() && !a.pictureData()->isEmpty() && a.pictureMimeType() &&
            !art.contains(album)) {
            art.insert(album, std::pair(*a.pictureData(), *a.pictureMimeType()));
            artOrder.append(album);
        }
    }

    // The new titles' folded names and order keys, in one statement.
    Migrator::fillTrackNameKeys(c);

    // Album art from the imported titles' pictures; an album that has art keeps it.
    for (qint64 album : artOrder) {
        const auto& [data, mime] = art[album];
        c.insert(AlbumArtTableCompanion::insert(album, data, mime), InsertMode::insertOrIgnore);
    }
}

QCoro::Task<int> LibraryImportDao::getTrackCount() {
    return db_->run([](SqlConnection& c) {
        // COUNT gives exactly one row even for an empty table, so there is a value to dereference.
        return int(std::get<qint64>(*c.queryValue(u"SELECT COUNT(*) FROM track_table"_s)));
    });
}

QCoro::Task<void> LibraryImportDao::wipeAllLocalAudioTables() {
    return db_->transaction([](SqlConnection& c) { deleteLibraryRows(c, true); });
}

QCoro::Task<void> LibraryImportDao::persistAudios(QList<Audio> audios) {
    return db_->transaction(
        [audios = std::move(audios)](SqlConnection& c) { importIn(c, audios); });
}

QCoro::Task<void> LibraryImportDao::replaceLibrary(QList<Audio> audios, bool wipeCollections) {
    return db_->transaction([audios = std::move(audios), wipeCollections](SqlConnection& c) {
        // Must be read before the rows are deleted, because the pins live in the album table. The
        // import makes new album rows, so the pins are matched again by name and artist and not by
        // id.
        QList<AlbumTableData> pinned =
            wipeCollections ? QList<AlbumTableData>()
                            : c.select<AlbumTableData>(u"pinned = 1"_s, {}, u"ORDER BY id"_s);
        deleteLibraryRows(c, wipeCollections);
        importIn(c, audios);
        // Carries the pinned flag alone, so the update keeps the other columns of the freshly
        // imported album.
        AlbumTableCompanion pin;
        pin.pinned = true;
        for (const AlbumTableData& album : pinned) {
            // An album not found this time keeps its pin in a row of its own.
            if (c.update(pin, u"name = ? AND artist = ?"_s, {album.name, album.artist}) == 0) {
                AlbumTableCompanion row = AlbumTableCompanion::insert(album.name, album.artist);
                row.pinned = true;
                c.insert(row);
            }
        }
    });
}

QCoro::Task<QSet<QString>> LibraryImportDao::findAllTrackPaths() {
    return db_->run([](SqlConnection& c) { return allTrackPaths(c); });
}
