/*
 * Pins down what a new database looks like on disk and which rules hold for the values written to
 * it: the stored text of each schema object, the version number, defaults, unenforced references,
 * the checks made before and inside SQLite, and the conversion between C++ and column values. Each
 * test opens a fresh database in its own TempDirs and works through callbacks on its connection,
 * and a later callback sees what an earlier one stored. goldenSchema() is compared with
 * schemaDump() element by element, so a change to the tables needs the same change there, in
 * creation order.
 */
#include "persistence_test_util.h"

namespace {

// Written from the schema's description, not from our descriptors: SQLite's stored
// text (no IF NOT EXISTS, no semicolon).
const std::vector<SchemaObject>& goldenSchema() {
    // Built once, on the first call, and shared by reference afterwards. The comparison is exact:
    // SQLite keeps the column text as it was written, so a changed space, quote or column order
    // fails the test just as a changed type does. The tables come first and the three indexes
    // last, because the dump follows the order of creation.
    static const std::vector<SchemaObject>
        golden =
            {
                {u"table"_s, u"artist_table"_s,
                 uR"(CREATE TABLE "artist_table" ("name" TEXT NOT NULL, PRIMARY KEY ("name")))"_s},
                {u"table"_s, u"album_table"_s,
                 uR"(CREATE TABLE "album_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, "artist" TEXT NOT NULL REFERENCES artist_table (name), "pinned" INTEGER NOT NULL DEFAULT 0 CHECK ("pinned" IN (0, 1))))"_s},
                {u"table"_s, u"album_art_table"_s,
                 uR"(CREATE TABLE "album_art_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "album" INTEGER NOT NULL UNIQUE REFERENCES album_table (id), "picture_data" BLOB NOT NULL, "picture_mime_type" TEXT NOT NULL))"_s},
                {u"table"_s, u"genre_table"_s,
                 uR"(CREATE TABLE "genre_table" ("name" TEXT NOT NULL, PRIMARY KEY ("name")))"_s},
                {u"table"_s, u"track_table"_s,
                 uR"(CREATE TABLE "track_table" ("name" TEXT NOT NULL, "path" TEXT NOT NULL, "album" INTEGER NULL REFERENCES album_table (id), "artist" TEXT NULL REFERENCES artist_table (name), "album_artist" TEXT NULL REFERENCES artist_table (name), "disc_number" INTEGER NULL, "disc_total" INTEGER NULL, "duration_ms" REAL NULL, "genre" TEXT NULL REFERENCES genre_table (name), "track_number" INTEGER NULL, "year" INTEGER NULL, "lyrics" TEXT NULL, "name_folded" TEXT NULL, "sort_key" BLOB NULL, PRIMARY KEY ("path")))"_s},
                {u"table"_s, u"playlist_table"_s,
                 uR"(CREATE TABLE "playlist_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, "from_external_source" INTEGER NOT NULL DEFAULT 0 CHECK ("from_external_source" IN (0, 1))))"_s},
                {u"table"_s, u"playlist_track_table"_s,
                 uR"(CREATE TABLE "playlist_track_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "playlist" INTEGER NOT NULL REFERENCES playlist_table (id), "track" TEXT NOT NULL REFERENCES track_table (path)))"_s},
                {u"table"_s, u"liked_track_table"_s,
                 uR"(CREATE TABLE "liked_track_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "track_id" TEXT NOT NULL REFERENCES track_table (path)))"_s},
                {u"table"_s, u"starred_station_table"_s,
                 uR"(CREATE TABLE "starred_station_table" ("uuid" TEXT NOT NULL, "change_uuid" TEXT NULL, "server_uuid" TEXT NULL, "name" TEXT NULL, "url" TEXT NULL, "url_resolved" TEXT NULL, "homepage" TEXT NULL, "favicon" TEXT NULL, "tags" TEXT NULL, "country" TEXT NULL, "country_code" TEXT NULL, "state" TEXT NULL, "language" TEXT NULL, "language_codes" TEXT NULL, "votes" INTEGER NULL, "last_change_time" INTEGER NULL, "codec" TEXT NULL, "bitrate" INTEGER NULL, "hls" INTEGER NULL CHECK ("hls" IN (0, 1)), "last_check_ok" INTEGER NULL CHECK ("last_check_ok" IN (0, 1)), "last_check_time" INTEGER NULL, "last_check_ok_time" INTEGER NULL, "last_local_check_time" INTEGER NULL, "click_timestamp" INTEGER NULL, "click_count" INTEGER NULL, "click_trend" INTEGER NULL, "ssl_error" INTEGER NULL CHECK ("ssl_error" IN (0, 1)), "geo_lat" REAL NULL, "geo_long" REAL NULL, "has_extended_info" INTEGER NULL CHECK ("has_extended_info" IN (0, 1)), PRIMARY KEY ("uuid")))"_s},
                {u"table"_s, u"favorite_radio_tag_table"_s,
                 uR"(CREATE TABLE "favorite_radio_tag_table" ("name" TEXT NOT NULL, PRIMARY KEY ("name")))"_s},
                {u"table"_s, u"podcast_table"_s,
                 uR"(CREATE TABLE "podcast_table" ("feed_url" TEXT NOT NULL, "name" TEXT NOT NULL, "artist" TEXT NOT NULL, "description" TEXT NOT NULL, "image_url" TEXT NULL, "last_updated" INTEGER NOT NULL, "ascending" INTEGER NOT NULL DEFAULT 0 CHECK ("ascending" IN (0, 1)), "subscribed" INTEGER NOT NULL DEFAULT 0 CHECK ("subscribed" IN (0, 1)), PRIMARY KEY ("feed_url")))"_s},
                {u"table"_s, u"podcast_update_table"_s,
                 uR"(CREATE TABLE "podcast_update_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "podcast_feed_url" TEXT NOT NULL REFERENCES podcast_table (feed_url)))"_s},
                {u"table"_s, u"podcast_episode_table"_s,
                 uR"(CREATE TABLE "podcast_episode_table" ("podcast_feed_url" TEXT NOT NULL REFERENCES podcast_table (feed_url), "title" TEXT NOT NULL, "episode_description" TEXT NOT NULL, "podcast_description" TEXT NOT NULL REFERENCES podcast_table (description), "content_url" TEXT NOT NULL, "publication_date" INTEGER NOT NULL, "duration_ms" INTEGER NULL, "position_ms" INTEGER NOT NULL DEFAULT 0, "image_url" TEXT NULL, PRIMARY KEY ("content_url")))"_s},
                {u"table"_s, u"podcast_genre_table"_s,
                 uR"(CREATE TABLE "podcast_genre_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL))"_s},
                {u"table"_s, u"podcast_genre_relation_table"_s,
                 uR"(CREATE TABLE "podcast_genre_relation_table" ("feed_url" TEXT NOT NULL REFERENCES podcast_table (feed_url), "genre_id" INTEGER NOT NULL REFERENCES podcast_genre_table (id), PRIMARY KEY ("feed_url", "genre_id")))"_s},
                {u"table"_s, u"downloaded_podcast_episode_table"_s,
                 uR"(CREATE TABLE "downloaded_podcast_episode_table" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "episode_id" TEXT NOT NULL REFERENCES podcast_episode_table (content_url), "file_path" TEXT NOT NULL))"_s},
                {u"table"_s, u"download_table"_s,
                 uR"(CREATE TABLE "download_table" ("url" TEXT NOT NULL, "file_path" TEXT NOT NULL, "feed_url" TEXT NOT NULL, PRIMARY KEY ("url")))"_s},
                {u"table"_s, u"player_state_table"_s,
                 uR"(CREATE TABLE "player_state_table" ("id" INTEGER NOT NULL DEFAULT 1, "audio_json" TEXT NULL, "position" TEXT NULL, "duration" TEXT NULL, "volume" TEXT NULL, "rate" TEXT NULL, PRIMARY KEY ("id")))"_s},
                {u"index"_s, u"podcast_episode_content_url"_s,
                 u"CREATE INDEX podcast_episode_content_url ON podcast_episode_table (content_url)"_s},
                {u"index"_s, u"track_table_order"_s,
                 u"CREATE INDEX track_table_order ON track_table (sort_key)"_s},
                {u"index"_s, u"track_table_name_folded"_s,
                 u"CREATE INDEX track_table_name_folded ON track_table (name_folded)"_s},
            };
    return golden;
}

TEST(Schema, NewFileHoldsTheEighteenTablesAndTheIndexesAtTheCurrentVersion) {
    TempDirs dirs;
    Database db(dirs.config());
    // Runs on the database's own connection, so the dump shows the schema as the open database
    // sees it.
    const auto dump = awaitSync(db.run([](SqlConnection& c) { return schemaDump(c); }));
    EXPECT_EQ(dump, goldenSchema());
    // The version tells the migrator which schema a file holds. A new file must start at the
    // current number, or the next opening would try to migrate tables that are already up to date.
    EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return Migrator::userVersion(c); })), 8);
    EXPECT_EQ(awaitSync(db.filePath()), dirs.dbPath());
    // Declared references are never enforced.
    const auto fk =
        awaitSync(db.run([](SqlConnection& c) { return *c.queryValue(u"PRAGMA foreign_keys"_s); }));
    // This setting belongs to a connection and not to the file, so it has to be asked on the
    // connection the database itself uses. Opening the file a second time would only show that
    // other connection's setting.
    EXPECT_EQ(std::get<qint64>(fk), 0);
}

TEST(Schema, DefaultsAndUnenforcedReferences) {
    TempDirs dirs;
    Database db(dirs.config());
    awaitSync(db.transaction([](SqlConnection& c) {
        // Artist "A" is not in artist_table, and the insert still succeeds because the reference
        // is only declared.
        const qint64 album = c.insert(AlbumTableCompanion::insert(u"N"_s, u"A"_s));
        EXPECT_GT(album, 0);
        // The companion left pinned out, so the false comes from the column's DEFAULT 0.
        EXPECT_FALSE(c.select<AlbumTableData>().at(0).pinned);

        c.insert(TrackTableCompanion::insert(u"T"_s, u"/t.mp3"_s));
        // Only the two given fields are set here. Equality with the stored row shows that each
        // remaining column the struct holds reads back as absent instead of as 0 or empty text.
        TrackTableData expected;
        expected.name = u"T"_s;
        expected.path = u"/t.mp3"_s;
        EXPECT_EQ(c.select<TrackTableData>().at(0), expected);

        // No podcast has this feed URL or description. Episodes can therefore be stored before, or
        // without, their podcast.
        c.insert(PodcastEpisodeTableCompanion::insert(u"feed"_s, u"t"_s, u"e"_s, u"p"_s, u"url"_s,
                                                      QDateTime::fromSecsSinceEpoch(1000)));
        // The position is NOT NULL with a default, so it reads as a plain 0, while a duration left
        // out may stay NULL.
        EXPECT_EQ(c.select<PodcastEpisodeTableData>().at(0).positionMs, 0);

        // The uuid is the one NOT NULL column of this table, so a station known by nothing else is
        // a valid row.
        c.insert(StarredStationTableCompanion::insert(u"uuid-1"_s));
        EXPECT_EQ(c.select<StarredStationTableData>().at(0).uuid, u"uuid-1"_s);

        // A companion with no field set must still give a valid insert. SQLite numbers an omitted
        // integer primary key itself, and the first row of an empty table gets 1, the same number
        // as the declared default.
        c.insert(PlayerStateTableCompanion{});
        EXPECT_EQ(c.select<PlayerStateTableData>().at(0).id, 1);

        // A playlist entry for a track that does not exist, then the playlist deleted.
        const qint64 playlist = c.insert(PlaylistTableCompanion::insert(u"P"_s));
        c.insert(PlaylistTrackTableCompanion::insert(playlist, u"/missing.mp3"_s));
        c.deleteWhere(PlaylistTable::info, u"id = ?"_s, {playlist});
        // The entry outlives its playlist, since nothing cascades. Code that deletes a playlist
        // has to delete its entries itself if they should go too.
        EXPECT_EQ(countRows(c, u"playlist_track_table"_s), 1);
    }));
}

TEST(Schema, ChecksRejectBadValueSetsAndWriteNothing) {
    TempDirs dirs;
    Database db(dirs.config());
    // This one valid row is the yardstick for the end of the test: the count must still be 1 after
    // the refused writes.
    awaitSync(db.run(
        [](SqlConnection& c) { c.insert(TrackTableCompanion::insert(u"T"_s, u"/t.mp3"_s)); }));

    // The path is the primary key and has no default, so it must be given on insert.
    TrackTableCompanion noPath;
    noPath.name = u"X"_s;
    try {
        awaitSync(db.run([noPath](SqlConnection& c) { c.insert(noPath); }));
        // Reached only if nothing was thrown. FAIL() records a failure and returns from the test;
        // it throws nothing that the handler below could catch.
        FAIL() << "insert without path succeeded";
    } catch (const InvalidDataException& e) {
        // The message joins the companion's text form with one bullet for each bad column. Only
        // path is listed: name is given, and the other absent columns may be NULL or are filled in
        // by SQLite. The text is compared in full, so a new track column changes this expectation
        // as well.
        EXPECT_EQ(
            e.message(),
            u"Sorry, TrackTableCompanion(name: Value(X), path: Value.absent(), album: "
            u"Value.absent(), "
            "artist: Value.absent(), albumArtist: Value.absent(), discNumber: Value.absent(), "
            "discTotal: Value.absent(), durationMs: Value.absent(), genre: Value.absent(), "
            "trackNumber: Value.absent(), year: Value.absent(), lyrics: Value.absent(), "
            "nameFolded: Value.absent(), sortKey: Value.absent(), "
            "rowid: Value.absent()) cannot be used for that because: \n"
            "• path: This value was required, but isn't present\n"_s);
    }

    // A given NULL for a NOT NULL column fails the update check (a companion's NOT NULL
    // fields cannot hold NULL, so check the raw columns).
    const auto errors = TrackTable::info.validateIntegrity({{u"name"_s, std::monostate{}}}, false);
    // There is a single error although path is missing too: with false as the second argument,
    // columns left out are not reported, since an update may leave them as they are.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(invalidDataMessage(u"C"_s, errors),
              u"Sorry, C cannot be used for that because: \n• name: This column is not nullable "
              u"and doesn't "
              "have a default value. Null fields thus can't be inserted.\n"_s);
    // For the same reason an empty set of columns passes.
    EXPECT_TRUE(TrackTable::info.validateIntegrity({}, false).isEmpty());

    // A check that SQLite itself enforces: the row is refused, nothing else changes.
    EXPECT_THROW(
        awaitSync(db.run([](SqlConnection& c) {
            // Raw SQL is needed to get a 5 to SQLite, because the companion's field is a bool. The
            // column's CHECK admits only 0 and 1, and the refusal comes back through awaitSync as
            // a DatabaseException.
            c.execute(u"INSERT INTO album_table (name, artist, pinned) VALUES ('a', 'b', 5)"_s);
        })),
        DatabaseException);
    // A separate run after the failures shows two things: the connection still works, and the
    // refused rows left no trace. The tracks still number 1, which is the row from the start, and
    // the albums 0.
    awaitSync(db.run([](SqlConnection& c) {
        EXPECT_EQ(countRows(c, u"track_table"_s), 1);
        EXPECT_EQ(c.select<TrackTableData>().at(0).name, u"T"_s);
        EXPECT_EQ(countRows(c, u"album_table"_s), 0);
    }));
}

TEST(Schema, ValuesConvertByColumnKind) {
    TempDirs dirs;
    Database db(dirs.config());
    // A local time with 900 ms, chosen so that cutting off and rounding give different seconds:
    // 10:15:30 against 10:15:31.
    const QDateTime stamp = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30, 900));
    awaitSync(db.run([stamp](SqlConnection& c) {
        auto podcast = PodcastTableCompanion::insert(u"f"_s, u"n"_s, u"a"_s, u""_s, stamp);
        c.insert(podcast);
        const auto row = c.select<PodcastTableData>().at(0);
        // The fraction is cut off, not rounded. Code that compares a stored time with the original
        // must first drop the milliseconds from the latter.
        EXPECT_EQ(row.lastUpdated, QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30)));
        // Compared separately because QDateTime equality looks at the moment in time, so a UTC
        // value for the same moment would have passed the line above.
        EXPECT_EQ(row.lastUpdated.timeSpec(), Qt::LocalTime);
        // JSON counts in milliseconds, but the stored value has only seconds, so the number ends
        // in 000 and the 900 is gone here as well.
        EXPECT_EQ(row.toJson()[u"lastUpdated"_s].toInteger(), stamp.toSecsSinceEpoch() * 1000);

        // Written outside the system: 2 in a boolean column reads as true.
        c.execute(u"INSERT INTO starred_station_table (uuid, hls) VALUES ('u', 1)"_s);
        // The CHECK on hls would refuse a 2, so it is switched off just for this update. The
        // setting lasts as long as the connection, so it must be switched back on, or later writes
        // on it would go unchecked.
        c.exec(
            u"PRAGMA ignore_check_constraints = 1; UPDATE starred_station_table SET hls = 2; "
            "PRAGMA ignore_check_constraints = 0"_s);
        // The reader takes a number other than 0 as true and does not insist on exactly 1.
        EXPECT_EQ(c.select<StarredStationTableData>().at(0).hls, std::optional<bool>(true));

        // An empty byte array stays a zero-length blob, not NULL.
        c.insert(AlbumArtTableCompanion::insert(1, QByteArray(), u"image/png"_s));
        // QByteArray() is null as well as empty. Bound as NULL it would break the NOT NULL rule of
        // picture_data, so the insert above is the real test; this comparison treats null and
        // empty arrays alike.
        EXPECT_EQ(c.select<AlbumArtTableData>().at(0).pictureData, QByteArray());
    }));

    // A NULL where a NOT NULL column is read makes the query fail.
    EXPECT_THROW(awaitSync(db.run([](SqlConnection& c) {
                     // The query itself is valid and gives one row with a single NULL. The failure
                     // arises only when the genre's name, which may not be NULL, is read from
                     // column 0; it then leaves the row callback and the query and reaches the
                     // caller through the task.
                     c.query(u"SELECT NULL"_s, {}, [](SqlStatement& r) {
                         int column = 0;
                         GenreTableData::read(r, column);
                     });
                 })),
                 DatabaseException);
}

}  // namespace
