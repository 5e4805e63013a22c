#include "local_audio/persistence/library_query_dao.h"

#include "common/persistence/captured_rows.h"
#include "common/persistence/database.h"
#include "common/persistence/tables.h"
#include "common/util/natural_order.h"
#include "local_audio/persistence/library_rows.h"
#include "platform/parallel.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

// Rows of one table are read as the generated records. A title comes with its artist, album
// and genre joined, and the whole-library lists read only the columns they need (the ids and
// titles of 50,000 rows to order the titles tab, the ids and names of the albums): those, the
// counts and the distinct albums of a genre stay SQL text with bound parameters, read column
// by column.

namespace {

// Sorts `items` by the natural order of the text that `textOf` gives, each key built once.
template <typename T, typename F>
QList<T> sortedNaturally(QList<T> items, F textOf) {
    std::vector<QString> texts;
    texts.reserve(size_t(items.size()));
    for (const T& item : items) texts.push_back(textOf(item));
    QList<T> sorted;
    sorted.reserve(items.size());
    for (qsizetype i : NaturalOrder::sortedIndices(texts)) sorted.append(std::move(items[i]));
    return sorted;
}

template <typename Row>
QStringList sortedNames(QList<Row> rows) {
    QStringList names;
    names.reserve(rows.size());
    for (Row& row : rows) names.append(std::move(row.name));
    return sortedNaturally(std::move(names), [](const QString& s) { return s; });
}

QList<qint64> albumIds(const QList<AlbumTableData>& rows) {
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const AlbumTableData& row : rows) ids.append(row.id);
    return ids;
}

std::optional<AlbumTableData> albumRow(SqlConnection& c, qint64 albumId) {
    const auto rows = c.select<AlbumTableData>(u"id = ?"_s, {albumId}, u"LIMIT 1"_s);
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

qsizetype trackCount(SqlConnection& c) {
    const auto count = c.queryValue(u"SELECT count(*) FROM track_table"_s);
    return count && std::holds_alternative<qint64>(*count) ? std::get<qint64>(*count) : 0;
}

// The order of an artist's titles for each filter.
QString artistTitlesOrder(AudioFilter filter) {
    switch (filter) {
        case AudioFilter::discAndTrack:
            return u"t.disc_number, t.track_number"_s;
        case AudioFilter::title:
            return u"t.name"_s;
        case AudioFilter::year:
            return u"t.year"_s;
        case AudioFilter::artist:
        case AudioFilter::album:
        case AudioFilter::genre:
            break;
    }
    return u"al.name, t.disc_number, t.track_number"_s;
}

// Every title with its row id, in table order, or those `where` keeps (a condition on the
// title table aliased "t"). The same rows as the name joins give, without two name lookups
// per title: the artist and genre tables are small and read once. The rows are copied raw and
// turned into records on all cores.
std::pair<QList<Audio>, QList<qint64>> readAllTracks(SqlConnection& c, const QString& where = {},
                                                     const SqlArgs& args = {}) {
    LibraryRows::KnownNames known;
    for (const ArtistTableData& row : c.select<ArtistTableData>()) known.artists.insert(row.name);
    for (const GenreTableData& row : c.select<GenreTableData>()) known.genres.insert(row.name);
    CapturedRows rows(13);
    rows.reserve(trackCount(c), 168);
    c.query(
        u"SELECT t.path, t.name, t.duration_ms, t.track_number, t.disc_number, t.disc_total, "
        u"t.year, "
        "t.lyrics, t.artist, al.name, al.id, t.genre, t.rowid FROM track_table t"
        " LEFT JOIN album_table al ON al.id = t.album"_s +
            (where.isEmpty() ? QString() : u" WHERE "_s + where),
        args, [&](SqlStatement& st) { rows.append(st); });
    constexpr qsizetype kPerChunk = 4096;
    QList<Audio> audios = Parallel::collect<Audio>(
        rows.size(), kPerChunk, [&](QList<Audio>& part, qsizetype begin, qsizetype end) {
            LibraryRows::NamePool pool;
            for (qsizetype i = begin; i < end; ++i)
                part.append(LibraryRows::readTitle(rows.row(i), pool, &known));
        });
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) ids.append(rows.row(i).integer(12));
    return {std::move(audios), std::move(ids)};
}

// Up to this many ids are looked up by id; more are picked out of one read of all titles.
constexpr qsizetype kIdLookup = 512;

}  // namespace

namespace {

QCoro::Task<QHash<QString, QList<qint64>>> readAlbumIdsOfArtists(std::shared_ptr<Database> db,
                                                                 QStringList artists) {
    return db->run([artists = std::move(artists)](SqlConnection& c) {
        QHash<QString, QList<qint64>> ids;
        c.query(u"SELECT artist, id FROM album_table WHERE artist"_s + sqlInJsonSet + u" AND "_s +
                    LibraryRows::shownAlbum() + u" ORDER BY id"_s,
                {sqlJsonSet(artists)},
                [&](SqlStatement& st) { ids[st.text(0)].append(st.integer(1)); });
        return ids;
    });
}

QCoro::Task<QHash<qint64, std::optional<QString>>> readAlbumNames(std::shared_ptr<Database> db,
                                                                  QList<qint64> albumIds) {
    return db->run([albumIds = std::move(albumIds)](SqlConnection& c) {
        QHash<qint64, std::optional<QString>> names;
        names.reserve(albumIds.size());
        c.query(u"SELECT id, name FROM album_table WHERE id"_s + sqlInJsonSet,
                {sqlJsonSet(albumIds)},
                [&](SqlStatement& st) { names.insert(st.integer(0), st.text(1)); });
        return names;
    });
}

}  // namespace

LibraryQueryDao::LibraryQueryDao(std::shared_ptr<Database> database)
    : db_(std::move(database)),
      albumIdsOfArtists_([db = db_](QStringList artists) {
          return readAlbumIdsOfArtists(db, std::move(artists));
      }),
      albumNames_(
          [db = db_](QList<qint64> albumIds) { return readAlbumNames(db, std::move(albumIds)); }) {}

QCoro::Task<QList<Audio>> LibraryQueryDao::findAllTracks() {
    return db_->run([](SqlConnection& c) {
        auto [audios, ids] = readAllTracks(c);
        return sortedNaturally(std::move(audios),
                               [](const Audio& a) { return a.title().value_or(QString()); });
    });
}

QCoro::Task<QList<qint64>> LibraryQueryDao::findAllTrackIds() {
    return db_->run([](SqlConnection& c) {
        // The order is stored with the titles: the order index holds the keys with the row
        // ids, equal keys by row id as the table order has them.
        QList<qint64> ids;
        ids.reserve(trackCount(c));
        c.query(u"SELECT rowid FROM track_table INDEXED BY track_table_order ORDER BY sort_key"_s,
                {}, [&](SqlStatement& st) { ids.append(st.integer(0)); });
        return ids;
    });
}

QCoro::Task<QList<std::optional<Audio>>> LibraryQueryDao::findTracksByIds(QList<qint64> ids) {
    return db_->run([ids = std::move(ids)](SqlConnection& c) {
        QHash<qint64, Audio> found;
        if (ids.size() > kIdLookup) {
            auto [audios, rowIds] = readAllTracks(c);
            found.reserve(audios.size());
            for (qsizetype i = 0; i < audios.size(); ++i)
                found.insert(rowIds[i], std::move(audios[i]));
        } else if (!ids.isEmpty()) {
            QString marks = u"?"_s.repeated(ids.size());
            for (qsizetype i = marks.size() - 1; i > 0; --i) marks.insert(i, u',');
            SqlArgs args;
            args.reserve(ids.size());
            for (qint64 id : ids) args.append(id);
            LibraryRows::NamePool pool;
            c.query(u"SELECT "_s + LibraryRows::titleColumns() + u", t.rowid FROM track_table t"_s +
                        LibraryRows::nameJoins() + u" WHERE t.rowid IN ("_s + marks + u')',
                    args, [&](SqlStatement& st) {
                        found.insert(st.integer(12), LibraryRows::readTitle(st, pool));
                    });
        }
        QList<std::optional<Audio>> ordered;
        ordered.reserve(ids.size());
        for (qint64 id : ids) {
            auto it = found.find(id);
            ordered.append(it == found.end() ? std::nullopt : std::optional<Audio>(*it));
        }
        return ordered;
    });
}

QCoro::Task<QList<Audio>> LibraryQueryDao::loadAlbum(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) {
        return LibraryRows::queryTitles(
            c,
            u"SELECT "_s + LibraryRows::titleColumns() + u" FROM track_table t"_s +
                LibraryRows::nameJoins() +
                u" WHERE al.id = ? ORDER BY t.disc_number, t.track_number"_s,
            {albumId});
    });
}

QCoro::Task<QList<Audio>> LibraryQueryDao::loadTitlesOfArtist(QString artist, AudioFilter filter) {
    return db_->run([artist = std::move(artist), filter](SqlConnection& c) {
        return LibraryRows::queryTitles(
            c,
            u"SELECT "_s + LibraryRows::titleColumns() +
                u" FROM track_table t LEFT JOIN album_table al ON al.id = t.album"
                " JOIN artist_table ar ON ar.name = t.artist"
                " LEFT JOIN genre_table g ON g.name = t.genre"
                " WHERE ar.name = ? ORDER BY "_s +
                artistTitlesOrder(filter),
            {artist});
    });
}

QCoro::Task<std::optional<QString>> LibraryQueryDao::findTrackIdByPath(
    std::optional<QString> path) {
    return db_->run([path = std::move(path)](SqlConnection& c) -> std::optional<QString> {
        if (!path || !LibraryRows::isStoredPath(c, *path)) return std::nullopt;
        return path;
    });
}

QCoro::Task<QStringList> LibraryQueryDao::findAllArtists() {
    return db_->run([](SqlConnection& c) { return sortedNames(c.select<ArtistTableData>()); });
}

QCoro::Task<QStringList> LibraryQueryDao::findAllGenres() {
    return db_->run([](SqlConnection& c) { return sortedNames(c.select<GenreTableData>()); });
}

QCoro::Task<QList<qint64>> LibraryQueryDao::findAllAlbumIDs() {
    return db_->run([](SqlConnection& c) {
        // The albums tab's list: only the ids and the names that order them.
        QList<std::pair<qint64, QString>> albums;
        c.query(u"SELECT id, name FROM album_table WHERE "_s + LibraryRows::shownAlbum(), {},
                [&](SqlStatement& st) { albums.append(std::pair(st.integer(0), st.text(1))); });
        albums = sortedNaturally(std::move(albums), [](const auto& a) { return a.second; });
        QList<qint64> ids;
        ids.reserve(albums.size());
        for (const auto& a : albums) ids.append(a.first);
        return ids;
    });
}

QCoro::Task<QList<qint64>> LibraryQueryDao::findAlbumIDsOfArtist(QString artist) {
    return albumIdsOfArtists_.load(std::move(artist));
}

QCoro::Task<QList<qint64>> LibraryQueryDao::findAlbumIDsOfGenre(QString genre) {
    return db_->run([genre = std::move(genre)](SqlConnection& c) {
        QList<qint64> ids;
        c.query(u"SELECT DISTINCT album FROM track_table WHERE genre = ? AND album IS NOT NULL"_s,
                {genre}, [&](SqlStatement& st) { ids.append(st.integer(0)); });
        return ids;
    });
}

QCoro::Task<std::optional<QString>> LibraryQueryDao::findAlbumName(qint64 albumId) {
    return albumNames_.load(albumId);
}

QCoro::Task<std::optional<QString>> LibraryQueryDao::findArtistOfAlbum(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) -> std::optional<QString> {
        if (auto album = albumRow(c, albumId)) return album->artist;
        return std::nullopt;
    });
}

QCoro::Task<std::optional<qint64>> LibraryQueryDao::findAlbumIdForArtistAndAlbum(QString album,
                                                                                 QString artist) {
    return db_->run([album = std::move(album),
                     artist = std::move(artist)](SqlConnection& c) -> std::optional<qint64> {
        const auto rows =
            c.select<AlbumTableData>(u"artist = ? AND name = ?"_s, {artist, album}, u"LIMIT 1"_s);
        if (rows.isEmpty()) return std::nullopt;
        return rows.first().id;
    });
}

QCoro::Task<LocalSearchResult> LibraryQueryDao::search(QString query) {
    return db_->run([query = std::move(query)](SqlConnection& c) {
        // Both sides fully case-folded ("ÄRZTE" finds "Ärzte", "STRASSE" finds "Straße");
        // "%" and "_" in the text stay wildcards.
        const SqlArgs pattern{u'%' + query + u'%'};
        const QString byName = u"casefold(name) LIKE casefold(?)"_s;
        LocalSearchResult r;
        // The titles' names are stored folded, and indexed: the match reads neither the rows
        // nor folds a name. Only the ids; the list reads the rows in sight.
        c.query(
            u"SELECT rowid FROM track_table INDEXED BY track_table_name_folded"
            " WHERE name_folded LIKE casefold(?)"_s,
            pattern, [&](SqlStatement& st) { r.titleIds.append(st.integer(0)); });
        std::sort(r.titleIds.begin(), r.titleIds.end());  // table order
        for (const ArtistTableData& row : c.select<ArtistTableData>(byName, pattern))
            r.artists.append(row.name);
        r.albums = albumIds(
            c.select<AlbumTableData>(byName + u" AND "_s + LibraryRows::shownAlbum(), pattern));
        for (const GenreTableData& row : c.select<GenreTableData>(byName, pattern))
            r.genres.append(row.name);
        for (const PlaylistTableData& row : c.select<PlaylistTableData>(byName, pattern))
            r.playlists.append(row.name);
        return r;
    });
}
