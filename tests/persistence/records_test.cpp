/*
 * Checks that row structs, companions and the SQL built from them agree: a stored row comes back
 * equal, a field left out stays out of the statement, and joined columns are read from the right
 * position. The tests that need a database each make their own TempDirs and Database, so no rows
 * leak between them, and do their work in callbacks on the connection while awaitSync waits for
 * the task. FullRows holds the sample values, and roundTrip sends one of them through insert,
 * select, equality and hash.
 */
#include "persistence_test_util.h"

#include <QJsonArray>

namespace {

// Whole seconds on purpose: date columns keep no milliseconds, so a finer time would not compare
// equal after being read back.
const QDateTime kWhen = QDateTime::fromSecsSinceEpoch(1'700'000'123);

// One full row per table (every nullable field given).
struct FullRows {
    ArtistTableData artist{u"Artist"_s};
    AlbumTableData album{7, u"Album"_s, u"Artist"_s, true};
    // The length 6 is needed because the data holds a zero byte; built from the bare literal, the
    // array would end after "PNG" with 4 bytes.
    AlbumArtTableData albumArt{3, 7, QByteArray("\x89PNG\0\1", 6), u"image/png"_s};
    GenreTableData genre{u"Rock"_s};
    // The half millisecond shows that the duration goes through a REAL column without being cut to
    // an integer.
    TrackTableData track{u"Song"_s, u"/m/song.mp3"_s, 7, u"Artist"_s, u"Album Artist"_s, 1, 2,
                         183250.5,  u"Rock"_s,        4, 1999,        u"la la"_s};
    PlaylistTableData playlist{5, u"Mix"_s, true};
    PlaylistTrackTableData playlistTrack{9, 5, u"/m/song.mp3"_s};
    LikedTrackTableData liked{2, u"/m/song.mp3"_s};
    // The five times lie one second apart, from kWhen to kWhen + 4 s, so two date columns swapped
    // in the reader or the companion would break the equality check. The negative trend checks
    // that the sign survives.
    StarredStationTableData station{u"uuid-1"_s,
                                    u"cu"_s,
                                    u"su"_s,
                                    u"Station"_s,
                                    u"http://s"_s,
                                    u"http://r"_s,
                                    u"http://h"_s,
                                    u"http://f"_s,
                                    u"jazz,blues"_s,
                                    u"Germany"_s,
                                    u"DE"_s,
                                    u"Bavaria"_s,
                                    u"german"_s,
                                    u"de"_s,
                                    42,
                                    kWhen,
                                    u"MP3"_s,
                                    128,
                                    false,
                                    true,
                                    kWhen.addSecs(1),
                                    kWhen.addSecs(2),
                                    kWhen.addSecs(3),
                                    kWhen.addSecs(4),
                                    17,
                                    -3,
                                    false,
                                    48.137,
                                    11.575,
                                    true};
    FavoriteRadioTagTableData tag{u"jazz"_s};
    PodcastTableData podcast{u"http://feed"_s, u"Cast"_s, u"Copyright"_s, u""_s,
                             u"http://img"_s,  kWhen,     true,           true};
    PodcastUpdateTableData update{4, u"http://feed"_s};
    PodcastEpisodeTableData episode{u"http://feed"_s,   u"Ep"_s, u"<p>ep</p>"_s, u"pd"_s,
                                    u"http://ep.mp3"_s, kWhen,   3600000,        600000,
                                    u"http://eimg"_s};
    PodcastGenreTableData podcastGenre{6, u"Comedy"_s};
    PodcastGenreRelationTableData relation{u"http://feed"_s, 6};
    DownloadedPodcastEpisodeTableData downloaded{8, u"http://ep.mp3"_s, u"/d/ep.mp3"_s};
    DownloadTableData download{u"http://ep.mp3"_s, u"/d/ep.mp3"_s, u"http://feed"_s};
    PlayerStateTableData playerState{
        1, u"{\"title\":\"x\"}"_s, u"0:01:02.000000"_s, u"0:03:00.000000"_s, u"100.0"_s, u"1.25"_s};
};

// Needs an empty table, because it selects without a filter and wants exactly one row. A failed
// ASSERT_EQ leaves only this helper, so the remaining tables are still tried.
template <typename Row>
void roundTrip(SqlConnection& c, const Row& row) {
    // The companion has to carry the row's own id. The album goes in as 7 and must come back as 7,
    // whereas an id left to AUTOINCREMENT in a new table would be 1.
    c.insert(row.toCompanion());
    const auto rows = c.select<Row>();
    ASSERT_EQ(rows.size(), 1) << Row::table().sqlName;
    EXPECT_EQ(rows[0], row) << rows[0].toString().toStdString() << "\n"
                            << row.toString().toStdString();
    // Rows that compare equal must hash equal, or a QSet or QHash keyed by rows would miss entries
    // it already holds.
    EXPECT_EQ(qHash(rows[0]), qHash(row));
}

TEST(Records, EveryTableRoundTripsThroughItsRowAndCompanion) {
    TempDirs dirs;
    Database db(dirs.config());
    awaitSync(db.transaction([](SqlConnection& c) {
        const FullRows r;
        roundTrip(c, r.artist);
        roundTrip(c, r.album);
        roundTrip(c, r.albumArt);
        roundTrip(c, r.genre);
        roundTrip(c, r.track);
        roundTrip(c, r.playlist);
        roundTrip(c, r.playlistTrack);
        roundTrip(c, r.liked);
        roundTrip(c, r.station);
        roundTrip(c, r.tag);
        roundTrip(c, r.podcast);
        roundTrip(c, r.update);
        roundTrip(c, r.episode);
        roundTrip(c, r.podcastGenre);
        roundTrip(c, r.relation);
        roundTrip(c, r.download);
        roundTrip(c, r.playerState);
        // No companion: the system never writes this table.
        c.execute(
            u"INSERT INTO downloaded_podcast_episode_table (id, episode_id, file_path) VALUES (?, ?, ?)"_s,
            {r.downloaded.id, r.downloaded.episodeId, r.downloaded.filePath});
        // Comparing with a one-element list checks the number of rows as well as the contents.
        EXPECT_EQ(c.select<DownloadedPodcastEpisodeTableData>(), QList{r.downloaded});

        // A row with every nullable field absent reads back absent.
        TrackTableData bare;
        bare.name = u"Bare"_s;
        bare.path = u"/m/bare.mp3"_s;
        c.insert(bare.toCompanion());
        // The filter is needed because the full track from above is still in the table, so an
        // unfiltered at(0) could return that one.
        EXPECT_EQ(c.select<TrackTableData>(u"path = ?"_s, {bare.path}).at(0), bare);
    }));
}

TEST(Records, TextAndJsonForms) {
    // insert() takes only the fields that must be given. The id and the pinned flag stay absent,
    // which leaves their values to the database.
    EXPECT_EQ(
        AlbumTableCompanion::insert(u"N"_s, u"A"_s).toString(),
        u"AlbumTableCompanion(id: Value.absent(), name: Value(N), artist: Value(A), pinned: Value.absent())"_s);
    // Artist rows are keyed by text, so their companion lists the rowid separately. The album's
    // integer primary key is itself the rowid in SQLite, and its text form above has no such
    // entry.
    EXPECT_TRUE(
        ArtistTableCompanion::insert(u"A"_s).toString().endsWith(u", rowid: Value.absent())"_s));
    EXPECT_EQ((AlbumTableData{1, u"X"_s, u"Y"_s, false}).toString(),
              u"AlbumTableData(id: 1, name: X, artist: Y, pinned: false)"_s);

    TrackTableData track;
    track.name = u"T"_s;
    track.path = u"/t"_s;
    EXPECT_TRUE(track.toString().contains(u"year: null"_s));
    // A missing key would give an undefined value, for which isNull() is false. The check
    // therefore proves that the key is present and holds an explicit null.
    EXPECT_TRUE(track.toJson()[u"year"_s].isNull());
    EXPECT_EQ(track.toJson()[u"path"_s].toString(), u"/t"_s);

    FullRows r;
    // Dates appear in JSON as milliseconds since the epoch, here 1700000123 * 1000 =
    // 1700000123000.
    EXPECT_EQ(r.podcast.toJson()[u"lastUpdated"_s].toInteger(), kWhen.toSecsSinceEpoch() * 1000);
    EXPECT_TRUE(r.podcast.toJson()[u"lastUpdated"_s].isDouble());  // a JSON number
    // Bytes are written as unsigned numbers: 0x89 becomes 137, not the -119 that a signed char
    // would give.
    EXPECT_EQ(r.albumArt.toJson()[u"pictureData"_s].toArray(), (QJsonArray{137, 80, 78, 71, 0, 1}));

    // Equal contents in different byte arrays: equal and hashed alike.
    AlbumArtTableData a{1, 2, QByteArray("abc"), u"m"_s};
    AlbumArtTableData b{1, 2, QByteArray(QByteArrayLiteral("ab")).append('c'), u"m"_s};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    AlbumTableCompanion onlyPinned;
    onlyPinned.pinned = true;
    ASSERT_EQ(onlyPinned.toColumns().size(), 1);
    EXPECT_EQ(onlyPinned.toColumns()[0].column, u"pinned"_s);
    // Booleans are bound as integers, so the variant holds a qint64 of 1 and asking it for a bool
    // would throw.
    EXPECT_EQ(std::get<qint64>(onlyPinned.toColumns()[0].value), 1);

    // A given NULL is written as NULL; a left-out field is not written.
    TrackTableCompanion clearYear;
    clearYear.year = std::nullopt;
    ASSERT_EQ(clearYear.toColumns().size(), 1);
    EXPECT_TRUE(isSqlNull(clearYear.toColumns()[0].value));
}

TEST(Records, UpdatesAndUpsertsWriteOnlyTheGivenColumns) {
    TempDirs dirs;
    Database db(dirs.config());
    awaitSync(db.run([](SqlConnection& c) {
        const qint64 id = c.insert(AlbumTableCompanion::insert(u"N"_s, u"A"_s));
        // Without name and artist this companion could not be inserted, but an update accepts any
        // subset of the columns.
        AlbumTableCompanion pin;
        pin.pinned = true;
        EXPECT_EQ(c.update(pin, u"id = ?"_s, {id}), 1);
        // Name and artist are unchanged although the companion lacked them: absent fields must not
        // reach the SET clause as NULL.
        EXPECT_EQ(c.select<AlbumTableData>().at(0), (AlbumTableData{id, u"N"_s, u"A"_s, true}));

        // The player state row: upserted twice, one row with the second values.
        for (const QString& volume : {u"50.0"_s, u"80.0"_s}) {
            PlayerStateTableCompanion state;
            // The fixed id is what makes the second pass collide with the first row. Left out,
            // SQLite would number a new row and the upsert would have nothing to update.
            state.id = 1;
            state.audioJson = std::nullopt;
            state.volume = volume;
            state.rate = u"1.0"_s;
            state.position = std::nullopt;
            state.duration = std::nullopt;
            c.insert(state, InsertMode::upsert);
        }
        const auto states = c.select<PlayerStateTableData>();
        ASSERT_EQ(states.size(), 1);
        EXPECT_EQ(states[0].volume, std::optional<QString>(u"80.0"_s));

        // An episode stored again keeps its listening position.
        auto episode = PodcastEpisodeTableCompanion::insert(u"f"_s, u"Old title"_s, u"e"_s, u"p"_s,
                                                            u"u"_s, kWhen);
        c.insert(episode, InsertMode::upsert);
        // Set by direct SQL because the companion leaves the position absent, as a fresh parse of
        // a feed would.
        c.execute(u"UPDATE podcast_episode_table SET position_ms = 600000"_s);
        episode.title = u"New title"_s;
        // The content URL "u" is the primary key and has not changed, so this insert turns into an
        // update of the given columns. Replacing the whole row instead would put the position back
        // to its default of 0.
        c.insert(episode, InsertMode::upsert);
        const auto stored = c.select<PodcastEpisodeTableData>().at(0);
        EXPECT_EQ(stored.title, u"New title"_s);
        EXPECT_EQ(stored.positionMs, 600000);

        // Insert-or-ignore reports that nothing was inserted.
        EXPECT_EQ(c.insert(ArtistTableCompanion::insert(u"A"_s), InsertMode::insertOrIgnore), 1);
        // An ignored insert leaves SQLite's last inserted rowid as it was, so handing that back
        // would look like success. Callers can rely on 0 to mean that the row was already there.
        EXPECT_EQ(c.insert(ArtistTableCompanion::insert(u"A"_s), InsertMode::insertOrIgnore), 0);
    }));
}

TEST(Records, DatabaseShortcutsRunOneStatementEach) {
    TempDirs dirs;
    Database db(dirs.config());
    // Each shortcut returns a task, and awaiting it before the next call matters here: the
    // following statements use this id.
    const qint64 id = awaitSync(db.insert(PlaylistTableCompanion::insert(u"Mix"_s)));
    PlaylistTableCompanion rename;
    rename.name = u"Renamed"_s;
    EXPECT_EQ(awaitSync(db.update(rename, u"id = ?"_s, {id})), 1);
    // The filter uses the new name, so a row comes back only if the rename was stored. The flag is
    // still at its default of false because the rename did not mention it.
    EXPECT_EQ(awaitSync(db.select<PlaylistTableData>(u"name = ?"_s, {u"Renamed"_s})),
              (QList<PlaylistTableData>{{id, u"Renamed"_s, false}}));
    EXPECT_EQ(awaitSync(db.customStatement(u"UPDATE playlist_table SET from_external_source = ?"_s,
                                           {true})),
              1);
    // Gives the number of rows deleted, so an id that matches nothing would yield 0 rather than an
    // error.
    EXPECT_EQ(awaitSync(db.deleteWhere(PlaylistTable::info, u"id = ?"_s, {id})), 1);
    EXPECT_TRUE(awaitSync(db.select<PlaylistTableData>()).isEmpty());
}

TEST(Records, JoinedRowsReadEachTableFromItsOffset) {
    TempDirs dirs;
    Database db(dirs.config());
    const auto rows = awaitSync(db.run([](SqlConnection& c) {
        const qint64 album = c.insert(AlbumTableCompanion::insert(u"Album"_s, u"Artist"_s));
        c.insert(ArtistTableCompanion::insert(u"Artist"_s));
        // This track has an album and an artist but no genre, so one row covers both matched and
        // unmatched joins.
        auto withAlbum = TrackTableCompanion::insert(u"A"_s, u"/a"_s);
        withAlbum.album = album;
        withAlbum.artist = u"Artist"_s;
        c.insert(withAlbum);
        auto orphan = TrackTableCompanion::insert(u"B"_s, u"/b"_s);
        orphan.album = 999;  // names an album that does not exist
        c.insert(orphan);

        using Row = std::tuple<TrackTableData, std::optional<AlbumTableData>,
                               std::optional<ArtistTableData>, std::optional<GenreTableData>>;
        // The joined tables are optional because a LEFT OUTER JOIN returns NULL in all their
        // columns when nothing matches. The track comes from the left side and is present in each
        // row.
        QList<Row> out;
        // The column lists must stand in the same order as the reads in the callback, since values
        // are found by position and not by name. Adding a table means changing both places alike.
        c.query(
            u"SELECT "_s + TrackTable::info.selectColumns() + u", "_s +
                AlbumTable::info.selectColumns() + u", "_s + ArtistTable::info.selectColumns() +
                u", "_s + GenreTable::info.selectColumns() +
                u" FROM track_table LEFT OUTER JOIN album_table ON album_table.id = "
                u"track_table.album"
                " LEFT OUTER JOIN artist_table ON artist_table.name = track_table.artist"
                " LEFT OUTER JOIN genre_table ON genre_table.name = track_table.genre ORDER BY track_table.path"_s,
            {}, [&](SqlStatement& st) {
                // One counter runs through all four reads, and each read moves it on by the width
                // of its table. readOptional must do so even when it finds no row; otherwise the
                // next table would be read from the wrong columns.
                int col = 0;
                auto track = TrackTableData::read(st, col);
                auto albumRow = readOptional<AlbumTableData>(st, col);
                auto artist = readOptional<ArtistTableData>(st, col);
                auto genre = readOptional<GenreTableData>(st, col);
                // Ending exactly at the column count shows that no read took too few or too many
                // columns.
                EXPECT_EQ(col, st.columnCount());
                out.append({track, albumRow, artist, genre});
            });
        return out;
    }));
    // Stops here if the count is wrong, since the lines below index both rows. Ordering by path
    // puts "/a" first and "/b" second.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(std::get<1>(rows[0])->name, u"Album"_s);
    EXPECT_EQ(std::get<2>(rows[0])->name, u"Artist"_s);
    EXPECT_FALSE(std::get<3>(rows[0]));
    EXPECT_EQ(std::get<0>(rows[1]).name, u"B"_s);
    // Album 999 matches nothing, yet the track itself is returned; an inner join would have
    // dropped it.
    EXPECT_FALSE(std::get<1>(rows[1]));
}

}  // namespace
