/*
 * Writes database files in the layout of earlier schema versions, opens them through Database and
 * checks the upgraded schema and rows. makeLegacyDb builds such a file over a plain connection
 * that is closed on return; the first job given to a Database then finds it upgraded, and the
 * checks run inside that job. StatementLog listens through the config to count the statements an
 * opening needs. Further tests break the upgrade off through the beforeStep hook, by an exception
 * or by ending the process, and compare schema dumps or versions afterwards.
 */
#include "persistence_test_util.h"

#include "common/data/audio.h"
#include "common/util/natural_order.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

#include <unistd.h>

namespace {

// Keeps the declared order. A name in `missing` that matches no column is ignored without an
// error, so a misspelt one leaves its column in the table.
QStringList stationColumnsExcept(const QStringList& missing) {
    QStringList names;
    for (const auto& c : StarredStationTable::info.columns)
        if (!missing.contains(c.name())) names << c.name();
    return names;
}

// A file as an older version left it: the current schema with the later steps undone.
// `stationMissing`: columns that starred_station_table lacks (versions below 5).
void makeLegacyDb(const QString& path, int version, QStringList stationMissing = {}) {
    SqlConnection c(path);
    // Each `version <= n` test below undoes the step from n to n + 1, and the tests add up. A
    // version 5 file, for example, lacks name_folded, sort_key and subscribed but has the full
    // station table.
    for (const TableInfo* t : DatabaseSchema::tables) {
        const QString name = t->name();
        if (version <= 2 &&
            (name == u"podcast_genre_table"_s || name == u"podcast_genre_relation_table"_s))
            continue;
        QString sql = t->createSql();
        // Reached for version 3 alone, as versions 1 and 2 have skipped this table above. It has
        // no keys or constraints, and the upgrade is expected to drop its rows.
        if (version <= 3 && name == u"podcast_genre_relation_table"_s)
            sql =
                u"CREATE TABLE \"podcast_genre_relation_table\" (\"feed_url\" TEXT NOT NULL, \"genre_id\" INTEGER NOT NULL);"_s;
        // The columns are cut out as literal text, comma included. QString::remove does nothing
        // when the text is not found, so a definition that no longer matches would leave the
        // column in without any error. The same holds for `subscribed` below.
        if (version <= 6 && name == u"track_table"_s)
            for (const char* column : {"name_folded", "sort_key"})
                sql.remove(u", "_s + t->column(QString::fromLatin1(column))->definitionSql());
        if (version <= 5 && name == u"podcast_table"_s)
            sql.remove(
                u", \"subscribed\" INTEGER NOT NULL DEFAULT 0 CHECK (\"subscribed\" IN (0, 1))"_s);
        if (version <= 4 && name == u"starred_station_table"_s) {
            QStringList defs;
            for (const auto& col : t->columns)
                if (!stationMissing.contains(col.name())) defs << col.definitionSql();
            sql = u"CREATE TABLE \"starred_station_table\" ("_s + defs.join(u", "_s) +
                  u", PRIMARY KEY (\"uuid\"));"_s;
        }
        c.exec(sql);
    }
    if (version >= 2) c.exec(DatabaseSchema::contentUrlIndex.createSql(false));
    // These two indexes need the columns that were cut out above for version 6 and below, so they
    // can exist only from version 7 on.
    if (version >= 7) {
        c.exec(DatabaseSchema::trackOrderIndex.createSql(false));
        c.exec(DatabaseSchema::trackFoldedNameIndex.createSql(false));
    }

    // One artist, one track, two podcasts and one station: the tests count on these numbers. The
    // inserts name only columns that exist in every version built here, so one set of statements
    // serves them all.
    c.execute(u"INSERT INTO artist_table (name) VALUES ('A')"_s);
    c.execute(u"INSERT INTO track_table (name, path, artist) VALUES ('T', '/a.mp3', 'A')"_s);
    for (const char* feed : {"feed1", "feed2"})
        c.execute(
            u"INSERT INTO podcast_table (feed_url, name, artist, description, last_updated) "
            "VALUES (?, 'n', 'a', '', 100)"_s,
            {QString::fromLatin1(feed)});
    const QStringList stationCols = stationColumnsExcept(stationMissing);
    QStringList marks;
    SqlArgs args;
    // Placeholders and values grow in the same pass and so stay paired. The value tells which
    // column it came from: codec gets "codec-value", geo_long gets 1.5 and ssl_error gets 1. uuid
    // is tested first because it is text too but needs the fixed key "st-1".
    for (const auto& name : stationCols) {
        marks << u"?"_s;
        const ColumnInfo* info = StarredStationTable::info.column(name);
        if (name == u"uuid"_s)
            args << QString(u"st-1"_s);
        else if (info->kind == ColumnKind::text)
            args << name + u"-value"_s;
        else if (info->kind == ColumnKind::real)
            args << 1.5;
        else
            args << qint64(1);
    }
    c.execute(u"INSERT INTO starred_station_table (\""_s + stationCols.join(u"\", \""_s) +
                  u"\") VALUES ("_s + marks.join(u", "_s) + u')',
              args);
    if (version >= 3) {
        c.execute(
            u"INSERT INTO podcast_genre_relation_table (feed_url, genre_id) VALUES ('feed1', 1)"_s);
        c.execute(
            u"INSERT INTO podcast_genre_relation_table (feed_url, genre_id) VALUES ('feed2', 1)"_s);
    }
    c.exec(u"PRAGMA user_version = %1"_s.arg(version));
}

QSet<QString> columnNames(SqlConnection& c, const QString& table) {
    QSet<QString> names;
    // Field 1 of a table_info row is the column name. A set is returned because an upgraded table
    // may hold its columns in another order than a new one.
    c.query(u"PRAGMA table_info(\""_s + table + u"\")"_s, {},
            [&](SqlStatement& r) { names << r.text(1); });
    return names;
}

// Records the statements SQLite runs on the databases opened with `watching`.
struct StatementLog {
    // Shared so that the observer, which copies both pointers, writes to the list that
    // countStartingWith reads and stays valid even if this object goes first. The mutex is needed
    // because statements run on the worker thread.
    std::shared_ptr<QMutex> mutex = std::make_shared<QMutex>();
    std::shared_ptr<QList<QString>> sql = std::make_shared<QList<QString>>();
    DatabaseConfig watching(DatabaseConfig config) const {
        config.statementObserver = [m = mutex, s = sql](const QString& text) {
            QMutexLocker lock(m.get());
            s->append(text);
        };
        return config;
    }
    // Looks only at the start of a statement, ignoring leading space and case: "  create table"
    // counts for CREATE, while a CREATE further inside the text does not.
    int countStartingWith(const QString& prefix) const {
        QMutexLocker lock(mutex.get());
        int n = 0;
        for (const auto& s : *sql)
            if (s.trimmed().startsWith(prefix, Qt::CaseInsensitive)) ++n;
        return n;
    }
};

// relationRowsAfter is 0 up to version 3, where the relation table was missing or loses its rows,
// and 2 from version 4 on, where both rows must survive.
struct LegacyCase {
    int version;
    QStringList stationMissing;
    qint64 relationRowsAfter;
};

class Upgrade : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(Upgrade, ReachesTheCurrentVersionWithRowsIntact) {
    const LegacyCase param = GetParam();
    TempDirs dirs;
    // makeLegacyDb opens its file before any Database exists to create the folder, so the folder
    // has to be made here.
    QDir().mkpath(dirs.support());
    makeLegacyDb(dirs.dbPath(), param.version, param.stationMissing);
    const auto before = schemaDump(dirs.dbPath());

    StatementLog log;
    Database db(log.watching(dirs.config()));
    // The lambda may capture by reference although it runs on the worker, because awaitSync blocks
    // until it is done.
    awaitSync(db.run([&](SqlConnection& c) {
        EXPECT_EQ(Migrator::userVersion(c), Migrator::schemaVersion);
        // Every table has exactly its declared columns (upgraded files may hold them in
        // another physical order), and the indexes exist.
        for (const TableInfo* t : DatabaseSchema::tables) {
            QSet<QString> expected;
            for (const auto& col : t->columns) expected << col.name();
            EXPECT_EQ(columnNames(c, t->name()), expected) << t->sqlName;
        }
        for (const char* index :
             {"podcast_episode_content_url", "track_table_order", "track_table_name_folded"})
            EXPECT_TRUE(c.queryValue(u"SELECT name FROM sqlite_master WHERE name = ?"_s,
                                     {QString::fromLatin1(index)}))
                << index;

        EXPECT_EQ(c.select<ArtistTableData>().size(), 1);
        const auto track = c.select<TrackTableData>().at(0);
        EXPECT_EQ(track.path, u"/a.mp3"_s);
        EXPECT_EQ(track.artist, std::optional<QString>(u"A"_s));
        const auto podcasts = c.select<PodcastTableData>();
        // A failed ASSERT returns from the lambda only: the rest of this job is skipped, but the
        // checks after awaitSync still run.
        ASSERT_EQ(podcasts.size(), 2);
        for (const auto& p : podcasts) EXPECT_FALSE(p.subscribed);
        EXPECT_EQ(countRows(c, u"podcast_genre_relation_table"_s), param.relationRowsAfter);

        // Read by name, not by position: the station's values land in their own fields.
        const auto station = c.select<StarredStationTableData>().at(0);
        EXPECT_EQ(station.uuid, u"st-1"_s);
        const bool hasName = !param.stationMissing.contains(u"name"_s);
        EXPECT_EQ(station.name, hasName ? std::optional<QString>(u"name-value"_s) : std::nullopt);
        EXPECT_EQ(station.codec, param.stationMissing.contains(u"codec"_s)
                                     ? std::nullopt
                                     : std::optional<QString>(u"codec-value"_s));
        EXPECT_EQ(station.sslError, param.stationMissing.contains(u"ssl_error"_s)
                                        ? std::nullopt
                                        : std::optional<bool>(true));
        EXPECT_EQ(station.geoLong, param.stationMissing.contains(u"geo_long"_s)
                                       ? std::nullopt
                                       : std::optional<double>(1.5));

        // A full row written after the upgrade reads back field for field.
        StarredStationTableData full;
        full.uuid = u"st-2"_s;
        full.name = u"Name"_s;
        full.sslError = false;
        full.geoLat = 48.1;
        full.geoLong = 11.5;
        full.hasExtendedInfo = true;
        full.clickCount = 12;
        full.lastCheckTime = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        c.insert(full.toCompanion());
        EXPECT_EQ(c.select<StarredStationTableData>(u"uuid = ?"_s, {u"st-2"_s}).at(0), full);
    }));

    const int stationAlters = log.countStartingWith(u"ALTER TABLE \"starred_station_table\""_s);
    // A version 5 station table is already complete and must not be altered. From version 4
    // exactly one ALTER per missing column is expected, so two for ssl_error and geo_lat. The
    // other versions are not counted.
    if (param.version == 5) {
        EXPECT_EQ(stationAlters, 0);
    } else if (param.version == 4) {
        EXPECT_EQ(stationAlters, param.stationMissing.size());
    }
    if (param.version > Migrator::schemaVersion) {
        // Nothing but the version changes.
        const auto after = awaitSync(db.run([](SqlConnection& c) { return schemaDump(c); }));
        // The job above has already seen the number lowered to schemaVersion, so this comparison
        // shows that the schema itself was left alone.
        EXPECT_EQ(after, before);
    }
}

// Passed as the list of missing columns, this leaves a station table that consists of its key
// alone.
QStringList allButUuid() {
    QStringList names = stationColumnsExcept({});
    names.removeAll(u"uuid"_s);
    return names;
}

// The test name is made from the version alone and gtest needs unique names, so a version can
// appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    Versions, Upgrade,
    ::testing::Values(LegacyCase{1, allButUuid(), 0}, LegacyCase{2, allButUuid(), 0},
                      LegacyCase{3, allButUuid(), 0},  // the relation rows are dropped
                      LegacyCase{4, {u"ssl_error"_s, u"geo_lat"_s}, 2}, LegacyCase{5, {}, 2},
                      LegacyCase{6, {}, 2}, LegacyCase{7, {}, 2}, LegacyCase{9, {}, 2}),
    [](const auto& info) { return "FromVersion" + std::to_string(info.param.version); });

// The stored titles get their folded names and order keys, as the import writes them; rows
// of every other kind stay as they were.
TEST(Migration, FromVersionSixTheTitlesGetFoldedNamesAndOrderKeys) {
    TempDirs dirs;
    QDir().mkpath(dirs.support());
    makeLegacyDb(dirs.dbPath(), 6);
    const QStringList names{u"track 10"_s, u"Track 2"_s, u"STRASSE"_s, u"Ärger"_s, u""_s};
    {
        SqlConnection c(dirs.dbPath());
        for (int i = 0; i < names.size(); ++i)
            c.execute(u"INSERT INTO track_table (name, path) VALUES (?, ?)"_s,
                      {names[i], u"/m/%1"_s.arg(i)});
    }
    Database db(dirs.config());
    awaitSync(db.run([&](SqlConnection& c) {
        EXPECT_EQ(Migrator::userVersion(c), Migrator::schemaVersion);
        QHash<QString, TrackTableData> byName;
        // Keyed by title, so the titles must differ. The extra row in the count is the track "T"
        // that makeLegacyDb stores.
        for (const TrackTableData& row : c.select<TrackTableData>()) byName.insert(row.name, row);
        ASSERT_EQ(byName.size(), names.size() + 1);
        const QHash<QString, QString> folded{{u"track 10"_s, u"track 10"_s},
                                             {u"Track 2"_s, u"track 2"_s},
                                             {u"STRASSE"_s, u"strasse"_s},
                                             {u"Ärger"_s, u"ärger"_s},
                                             {u""_s, u""_s},
                                             {u"T"_s, u"t"_s}};
        for (const QString& name : folded.keys()) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(byName[name].nameFolded, std::optional<QString>(folded[name]));
            EXPECT_EQ(byName[name].sortKey,
                      std::optional<QByteArray>(NaturalOrder::keyBytes(name)));
        }
        // The order index gives the natural order.
        QStringList ordered;
        // INDEXED BY makes SQLite reject the query if it cannot use that index, so the order is
        // read from the index itself. 2 comes before 10 whatever the case of "track", the empty
        // title comes first, and "Ärger" follows the plain letters instead of joining the A.
        c.query(u"SELECT name FROM track_table INDEXED BY track_table_order ORDER BY sort_key"_s,
                {}, [&](SqlStatement& st) { ordered << st.text(0); });
        EXPECT_EQ(ordered, (QStringList{u""_s, u"STRASSE"_s, u"T"_s, u"Track 2"_s, u"track 10"_s,
                                        u"Ärger"_s}));
        EXPECT_EQ(c.select<ArtistTableData>().size(), 1);
        EXPECT_EQ(c.select<PodcastTableData>().size(), 2);
        EXPECT_EQ(c.select<StarredStationTableData>().size(), 1);
    }));
}

// Older versions stored podcast names as the feed gave them and decoded HTML references only to
// show them (dropping "<templates>" as well). Now they are decoded where they enter and shown as
// stored: the stored ones are decoded once, so that nothing shows "&amp;" that showed "&", and
// addresses a feed gave relative to itself point to its server.
TEST(Migration, FromVersionSevenStoredPodcastTextsAreDecodedOnce) {
    TempDirs dirs;
    QDir().mkpath(dirs.support());
    makeLegacyDb(dirs.dbPath(), 7);
    const QString feed = u"https://feeds.test/shows/rss.xml"_s;
    {
        SqlConnection c(dirs.dbPath());
        c.execute(
            u"INSERT INTO podcast_table (feed_url, name, artist, description, image_url,"
            " last_updated) VALUES (?, ?, ?, '', ?, 100)"_s,
            {feed, u"Tom &amp; Jerry &lt;live&gt;"_s, u"A &amp;amp; B"_s, u"/cover.png"_s});
        // The lambda takes the address first, but the statement binds the title before it. The
        // description is the same escaped HTML in each row and must stay escaped.
        const auto episode = [&](const QString& url, const QString& title) {
            c.execute(
                u"INSERT INTO podcast_episode_table (podcast_feed_url, title,"
                " episode_description, podcast_description, content_url, publication_date,"
                " image_url) VALUES (?, ?, '&lt;b&gt;', '', ?, 100, ?)"_s,
                {feed, title, url, u"img/e.png"_s});
        };
        // One full address and three that meet the feed's own: media/2.mp3 resolves against the
        // feed's folder to shows/media/2.mp3, and /3.mp3 against the server root, which gives the
        // very address the last episode already has.
        episode(u"https://m.test/1.mp3"_s, u"C++ <templates> &amp; more"_s);
        episode(u"media/2.mp3"_s, u"Two"_s);
        episode(u"/3.mp3"_s, u"Three, relative"_s);
        episode(u"https://feeds.test/3.mp3"_s, u"Three"_s);
        // The saved player state carries its own copy of both titles inside the JSON, so decoding
        // the tables alone would leave the old text here.
        c.execute(
            u"INSERT INTO player_state_table (id, audio_json) VALUES (1, ?)"_s,
            {uR"({"url":"https://m.test/1.mp3","audioType":"podcast","title":"C++ <templates> &amp; more","podcastTitle":"Tom &amp; Jerry &lt;live&gt;"})"_s});
    }
    Database db(dirs.config());
    awaitSync(db.run([&](SqlConnection& c) {
        EXPECT_EQ(Migrator::userVersion(c), 8);
        const auto podcast = c.select<PodcastTableData>(u"feed_url = ?"_s, {feed}).at(0);
        EXPECT_EQ(podcast.name, u"Tom & Jerry <live>"_s);
        EXPECT_EQ(podcast.artist, u"A &amp; B"_s);  // one decoding, not two
        EXPECT_EQ(podcast.imageUrl, u"https://feeds.test/cover.png"_s);
        QHash<QString, PodcastEpisodeTableData> byUrl;
        for (const auto& row : c.select<PodcastEpisodeTableData>())
            byUrl.insert(row.contentUrl, row);
        // Four episodes went in. The relative /3.mp3 now equals a stored full address, so one of
        // the two has to go, and the row that had the full address keeps its title.
        EXPECT_EQ(byUrl.keys().size(), 3);
        EXPECT_EQ(byUrl[u"https://m.test/1.mp3"_s].title, u"C++ <templates> & more"_s);
        EXPECT_EQ(byUrl[u"https://m.test/1.mp3"_s].episodeDescription, u"&lt;b&gt;"_s);  // HTML
        EXPECT_EQ(byUrl[u"https://m.test/1.mp3"_s].imageUrl,
                  u"https://feeds.test/shows/img/e.png"_s);
        EXPECT_EQ(byUrl[u"https://feeds.test/shows/media/2.mp3"_s].title, u"Two"_s);
        EXPECT_EQ(byUrl[u"https://feeds.test/3.mp3"_s].title, u"Three"_s);
        const auto state = c.queryValue(u"SELECT audio_json FROM player_state_table"_s);
        ASSERT_TRUE(state);
        // Parsed back into an Audio instead of compared as text, so key order and spacing in the
        // JSON do not matter.
        const Audio last =
            Audio::fromMap(QJsonDocument::fromJson(std::get<QString>(*state).toUtf8()).object());
        EXPECT_EQ(last.podcastTitle(), u"Tom & Jerry <live>"_s);
        EXPECT_EQ(last.title(), u"C++ <templates> & more"_s);
        // Other podcasts' rows and everything else stay as they were.
        EXPECT_EQ(c.select<PodcastTableData>(u"feed_url = 'feed1'"_s).at(0).name, u"n"_s);
        EXPECT_EQ(c.select<StarredStationTableData>().size(), 1);
    }));
}

TEST(Migration, SecondOpeningRunsNoSchemaStatement) {
    TempDirs dirs;
    {
        Database db(dirs.config());
        awaitSync(db.filePath());
        awaitSync(db.run([](SqlConnection&) {}));
    }
    StatementLog log;
    Database db(log.watching(dirs.config()));
    // The job sends no statement of its own, so whatever the log holds comes from the opening.
    // BEGIN is counted as well: a file that is up to date must not even start a transaction.
    awaitSync(db.run([](SqlConnection&) {}));
    EXPECT_EQ(log.countStartingWith(u"CREATE"_s) + log.countStartingWith(u"ALTER"_s) +
                  log.countStartingWith(u"DROP"_s) + log.countStartingWith(u"BEGIN"_s),
              0);
}

TEST(Migration, InterruptedUpgradeLeavesTheFileAsItWasAndCompletesNextTime) {
    TempDirs dirs;
    QDir().mkpath(dirs.support());
    makeLegacyDb(dirs.dbPath(), 1, allButUuid());
    const auto before = schemaDump(dirs.dbPath());

    TempDirs reference;
    QDir().mkpath(reference.support());
    // The same version 1 file upgraded without a break gives the schema that the interrupted file
    // has to reach in the end.
    makeLegacyDb(reference.dbPath(), 1, allButUuid());
    {
        Database db(reference.config());
        awaitSync(db.run([](SqlConnection&) {}));
    }
    const auto uninterrupted = schemaDump(reference.dbPath());

    // Each pass reuses the file of the one before, so a failure that left something behind would
    // show up in the checks. The largest value must stay below the number of steps, or nothing
    // would throw.
    for (int failAt : {0, 3, 12, 30}) {
        auto config = dirs.config();
        config.hooks.beforeStep = [failAt](int step) {
            if (step == failAt) throw DatabaseException(u"power cut"_s);
        };
        Database db(config);
        EXPECT_THROW(awaitSync(db.run([](SqlConnection&) {})), DatabaseException) << failAt;
        EXPECT_EQ(userVersionOf(dirs.dbPath()), 1);
        EXPECT_EQ(schemaDump(dirs.dbPath()), before);
    }
    // The same Database retries the opening with its next statement.
    int calls = 0;
    auto config = dirs.config();
    config.hooks.beforeStep = [&calls](int) {
        if (calls++ == 5) throw DatabaseException(u"power cut"_s);
    };
    Database db(config);
    EXPECT_THROW(awaitSync(db.run([](SqlConnection&) {})), DatabaseException);
    EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return Migrator::userVersion(c); })),
              Migrator::schemaVersion);
    EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return schemaDump(c); })), uninterrupted);
    EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return countRows(c, u"track_table"_s); })),
              1);
}

TEST(Migration, ProcessKilledDuringCreationRecoversOnTheNextOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDirs dirs;
    QDir().mkpath(dirs.support());
    const QString path = dirs.dbPath();
    for (int killAt : {5, 21}) {  // among the tables; right after the indexes
        EXPECT_EXIT(
            {
                SqlConnection c(path);
                c.exec(u"PRAGMA journal_mode = WAL"_s);
                Migrator::Hooks hooks;
                hooks.beforeStep = [killAt](int step) {
                    // _exit ends the process on the spot: no destructor runs, so nothing gets a
                    // chance to roll back or close the connection. Code 7 tells this exit from any
                    // other.
                    if (step == killAt) ::_exit(7);
                };
                Migrator::open(c, hooks);
            },
            ::testing::ExitedWithCode(7), "");
        EXPECT_EQ(userVersionOf(path), 0);
    }
    // What an opening without a transaction would leave: every object, version 0.
    TempDirs partial;
    QDir().mkpath(partial.support());
    {
        SqlConnection c(partial.dbPath());
        for (const TableInfo* t : DatabaseSchema::tables) c.exec(t->createSql());
        c.exec(DatabaseSchema::contentUrlIndex.createSql(false));
    }
    for (TempDirs* d : {&dirs, &partial}) {
        Database db(d->config());
        EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return Migrator::userVersion(c); })),
                  Migrator::schemaVersion);
        // The count is written out, so a change in what schemaDump lists has to be carried over to
        // this number.
        EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return schemaDump(c).size(); })), 21u);
    }
}

}  // namespace
