/*
 * Runs PodcastDao against a real database in a temporary folder and checks what it stores, reads
 * back and deletes. The fixture gives each test its own folder, database and DAO, so no rows carry
 * over. DAO calls return tasks that awaitSync runs to their end, so one step is finished before
 * the next begins. Where the DAO has no call for it, a test counts or changes rows by SQL through
 * the same Database.
 */
#include "podcasts/persistence/podcast_dao.h"
#include "common/persistence/database.h"
#include "platform/async.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString feedA = u"https://a.test/rss"_s;
const QString feedB = u"https://b.test/rss"_s;

// The feed is not set here, since upsertEpisodes takes it as an argument. The duration has a
// fraction because the table keeps whole milliseconds: 1234.9 must be stored as 1234, cut and not
// rounded.
Audio storedEpisode(const QString& url, const QString& title, std::optional<qint64> published) {
    AudioData a;
    a.url = url;
    a.audioType = AudioType::podcast;
    a.title = title;
    a.publicationDate = published;
    a.durationMs = 1234.9;
    return Audio(a);
}

// Members are destroyed in reverse order, so dir, declared first, removes the folder only after
// the DAO and the database have been released.
class PodcastDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseConfig config;
        config.supportDir = dir.path();
        database = std::make_shared<Database>(config);
        // The lambda reads now at each call, not once, and it holds this, so the DAO must not
        // outlive the fixture.
        dao = std::make_shared<PodcastDao>(database, [this] { return now; });
    }
    // The table name is joined into the SQL because a name cannot be bound as a parameter, so pass
    // only fixed names. COUNT gives one integer row even for an empty table, which is why the
    // value is read without a check.
    qint64 count(const QString& table) {
        const QString sql = u"SELECT COUNT(*) FROM "_s + table;
        return awaitSync(database->run(
            [sql](SqlConnection& c) { return std::get<qint64>(*c.queryValue(sql)); }));
    }
    // Any folder within name must exist already, as opening a file does not create it. The file is
    // closed when it goes out of scope.
    QString writeFile(const QString& name) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }

    QTemporaryDir dir;
    // The 250 ms matter: a missing publication date is filled with now in whole seconds, so they
    // must be gone from the stored value.
    QDateTime now = QDateTime(QDate(2024, 3, 7), QTime(9, 5, 7, 250), Qt::UTC);
    std::shared_ptr<Database> database;
    std::shared_ptr<PodcastDao> dao;
};

TEST_F(PodcastDaoTest, EpisodeUpsertKeepsThePositionAndDatesMissingPublications) {
    // An empty list is accepted and writes no row.
    awaitSync(dao->upsertEpisodes({}, feedA, {}));
    EXPECT_EQ(count(u"podcast_episode_table"_s), 0);

    awaitSync(dao->upsertEpisodes({storedEpisode(u"https://m/1"_s, u"Old"_s, 1000),
                                   storedEpisode(u"https://m/2"_s, u"Undated"_s, {})},
                                  feedA, u"Desc"_s));
    // The episodes passed in carry no position, so it is set by SQL to give the second upsert
    // something it could wrongly reset to 0.
    awaitSync(database->run([](SqlConnection& c) {
        c.execute(
            u"UPDATE podcast_episode_table SET position_ms = 600000 WHERE content_url = 'https://m/1'"_s);
    }));
    awaitSync(
        dao->upsertEpisodes({storedEpisode(u"https://m/1"_s, u"New"_s, 1000)}, feedA, u"Desc"_s));
    // Sorted by URL, the first row is the episode written twice and the second the undated one.
    const auto rows =
        awaitSync(database->select<PodcastEpisodeTableData>({}, {}, u"ORDER BY content_url"_s));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].positionMs, 600000);
    EXPECT_EQ(rows[0].title, u"New"_s);
    EXPECT_EQ(rows[0].durationMs, 1234);
    EXPECT_EQ(rows[1].positionMs, 0);

    const auto read = awaitSync(dao->getEpisodes(feedA));
    ASSERT_EQ(read.size(), 2);
    // The episode is found by its URL, so the test does not depend on the order of getEpisodes.
    for (const Audio& a : read) {
        if (a.url() == u"https://m/2"_s) {
            EXPECT_EQ(a.publicationDate(), now.toSecsSinceEpoch() * 1000);
        }
    }
}

// A podcast is stored whole with its picture and its episodes: only then is the store read
// instead of the feed.
TEST_F(PodcastDaoTest, StoredEpisodesTakeThePodcastsImageAndAreReadWholeOnlyWithIt) {
    AudioData withImage;
    withImage.url = u"https://m/1"_s;
    withImage.imageUrl = u"https://img/episode.png"_s;
    awaitSync(dao->upsertEpisodes({Audio(withImage)}, feedA, {}));
    EXPECT_EQ(awaitSync(dao->getEpisodes(feedA)).first().albumArtUrl(),
              u"https://img/episode.png"_s);
    EXPECT_EQ(awaitSync(dao->getWholeStoredEpisodes(feedA)), std::nullopt) << "no podcast row";
    awaitSync(dao->addPodcast(u"Artist"_s, feedA, u"https://img/show.png"_s, u"Show"_s, false));
    const Audio stored = awaitSync(dao->getEpisodes(feedA)).first();
    EXPECT_EQ(stored.imageUrl(), u"https://img/show.png"_s);
    EXPECT_EQ(stored.podcastTitle(), u"Show"_s);
    EXPECT_EQ(stored.copyright(), u"Artist"_s);
    EXPECT_EQ(awaitSync(dao->getWholeStoredEpisodes(feedA)), awaitSync(dao->getEpisodes(feedA)));

    // The podcast row was missing above; now the picture and then the episodes are missing. The
    // answer is nullopt and not an empty list, which tells a caller that the store cannot serve
    // this feed.
    awaitSync(dao->addPodcast(u"Artist"_s, feedB, std::nullopt, u"No picture"_s, false));
    awaitSync(dao->upsertEpisodes({storedEpisode(u"https://m/b"_s, u"B"_s, 1000)}, feedB, {}));
    EXPECT_EQ(awaitSync(dao->getWholeStoredEpisodes(feedB)), std::nullopt) << "no picture";
    awaitSync(dao->addPodcast(u"Artist"_s, feedB, u"https://img/b.png"_s, u"B"_s, false));
    awaitSync(
        database->run([](SqlConnection& c) { c.execute(u"DELETE FROM podcast_episode_table"_s); }));
    EXPECT_EQ(awaitSync(dao->getWholeStoredEpisodes(feedB)), std::nullopt) << "no episodes";
}

// A long podcast is read on several threads: every row comes once, in the table's order, with
// the podcast description that its own row holds.
TEST_F(PodcastDaoTest, ALongPodcastIsReadWholeInOrderWithEachRowsOwnDescription) {
    auto episodes = [](int from, int to) {
        QList<Audio> out;
        for (int i = from; i < to; ++i)
            out.append(storedEpisode(u"https://m/%1"_s.arg(i), u"T%1"_s.arg(i), i * 1000));
        return out;
    };
    // The first two calls overlap at 800 to 1199, where the later description wins, and together
    // they leave 1600 episodes. Episode 5 then gets a description of its own. Writing episode 0
    // for feedB moves it there, because an episode is known by its URL alone, so feedA keeps 1599.
    awaitSync(dao->upsertEpisodes(episodes(0, 1200), feedA, u"Old"_s));
    awaitSync(dao->upsertEpisodes(episodes(800, 1600), feedA, u"New"_s));
    awaitSync(dao->upsertEpisodes(episodes(5, 6), feedA, QString(u""_s)));
    awaitSync(dao->upsertEpisodes(episodes(0, 1), feedB, u"Other"_s));

    const QList<Audio> read = awaitSync(dao->getEpisodes(feedA));
    ASSERT_EQ(read.size(), 1599);
    // Episode 0 has left the feed, so number i stands at index i - 1.
    for (int i = 1; i < 1600; ++i) {
        const Audio& a = read.at(i - 1);
        const QString description = i == 5 ? u""_s : i < 800 ? u"Old"_s : u"New"_s;
        ASSERT_EQ(a.url(), u"https://m/%1"_s.arg(i)) << i;
        EXPECT_EQ(a.title(), u"T%1"_s.arg(i));
        EXPECT_EQ(a.podcastDescription(), description) << i;
        EXPECT_EQ(a.publicationDate(), qint64(i) * 1000);
        EXPECT_EQ(a.feedUrl(), feedA);
    }
}

TEST_F(PodcastDaoTest, UpsertOfALoadedPodcastKeepsSubscriptionAndOrderWhileAddReplaces) {
    awaitSync(dao->upsertPodcast(u"A"_s, feedA, {}, u"Show"_s, false));
    awaitSync(dao->setPodcastSubscription(feedA, true));
    awaitSync(dao->reorderPodcast(feedA, AudioSortOrder::ascending));
    // An upsert of a known feed changes artist, picture and title but leaves the subscription and
    // the order set just above.
    awaitSync(dao->upsertPodcast(u"B"_s, feedA, u"img"_s, u"Renamed"_s, false));
    EXPECT_TRUE(awaitSync(dao->isPodcastSubscribed(feedA)));
    EXPECT_EQ(awaitSync(dao->getPodcastOrder(feedA)), AudioSortOrder::ascending);
    EXPECT_EQ(awaitSync(dao->getPodcastShortInfo(feedA)),
              (PodcastShortInfo{u"Renamed"_s, u"B"_s, u"img"_s, u""_s}));

    // addPodcast writes the row anew, so the ascending order is lost and the default returns. A
    // feed that is not stored answers with the same default.
    awaitSync(dao->addPodcast(u"B"_s, feedA, u"img"_s, u"Renamed"_s, true));
    EXPECT_EQ(awaitSync(dao->getPodcastOrder(feedA)), AudioSortOrder::descending);
    EXPECT_EQ(awaitSync(dao->getPodcastOrder(u"https://unknown/rss"_s)),
              AudioSortOrder::descending);
    // The stamp is in local time and without leading zeros: on a machine set to UTC it reads
    // 2024_3_7_9_5.
    EXPECT_EQ(awaitSync(dao->getPodcastLastUpdated(feedA)),
              now.toLocalTime().toString(u"yyyy_M_d_H_m"_s));
}

TEST_F(PodcastDaoTest, SubscriptionLifeDeletesEverythingOfTheFeed) {
    LogCapture log;
    awaitSync(dao->addPodcast({}, feedB, {}, u"Beta"_s, false));
    awaitSync(dao->addPodcast({}, feedA, {}, u"Alpha"_s, false));
    awaitSync(dao->togglePodcastSubscription(feedB));
    awaitSync(dao->togglePodcastSubscription(feedA));
    // Alpha's feed comes first although Beta was added and subscribed before it, so the result
    // does not follow the order of insertion.
    EXPECT_EQ(awaitSync(dao->getSubscribedPodcasts()).values(), (QStringList{feedA, feedB}));

    awaitSync(dao->upsertEpisodes({storedEpisode(u"https://m/1"_s, u"E"_s, 1000)}, feedA, {}));
    awaitSync(dao->addPodcastUpdate(feedA));
    // The second call adds a second row, but the feed is listed once.
    awaitSync(dao->addPodcastUpdate(feedA));
    EXPECT_EQ(count(u"podcast_update_table"_s), 2);
    EXPECT_EQ(awaitSync(dao->getPodcastUpdates()).values(), QStringList{feedA});
    awaitSync(dao->addDownload(feedA, u"/x/1.mp3"_s, u"https://m/1"_s));
    // The name is trimmed before it is stored, so both feeds share one genre row and have one
    // relation each.
    awaitSync(dao->insertPodcastGenre(feedA, u" Jazz "_s));
    awaitSync(dao->insertPodcastGenre(feedB, u"Jazz"_s));
    EXPECT_EQ(count(u"podcast_genre_table"_s), 1);
    EXPECT_EQ(awaitSync(dao->getPodcastGenre(feedA)), u"Jazz"_s);

    // feedA is subscribed, so this toggle unsubscribes it and removes its episodes, updates,
    // downloads and genre relation. The podcast and the relation that remain belong to feedB.
    awaitSync(dao->togglePodcastSubscription(feedA));
    for (const QString& table :
         {u"podcast_episode_table"_s, u"podcast_update_table"_s, u"download_table"_s})
        EXPECT_EQ(count(table), 0) << table.toStdString();
    EXPECT_EQ(count(u"podcast_table"_s), 1);
    EXPECT_EQ(count(u"podcast_genre_relation_table"_s), 1);
    EXPECT_TRUE(log.anyContains(u"Unsubscribing from podcast: "_s + feedA));

    // A feed never stored stays unstored.
    awaitSync(dao->togglePodcastSubscription(u"https://never/rss"_s));
    EXPECT_EQ(count(u"podcast_table"_s), 1);

    awaitSync(dao->deletePodcastUpdate(feedB));
    // This podcast is stored without a subscription, so the clean-up names it alone, while the
    // subscribed feedB stays.
    awaitSync(dao->addPodcast({}, u"https://c/rss"_s, {}, u"C"_s, false));
    EXPECT_EQ(awaitSync(dao->deleteUnsubscribedPodcastData()).values(),
              QStringList{u"https://c/rss"_s});
}

TEST_F(PodcastDaoTest, DeleteAllEmptiesTheTablesThatExist) {
    awaitSync(dao->addPodcast({}, feedA, {}, u"A"_s, true));
    awaitSync(dao->insertPodcastGenre(feedA, u"Jazz"_s));
    // With one table gone, deleteAllPodcasts must still empty the others and not stop at the
    // missing one.
    awaitSync(database->run(
        [](SqlConnection& c) { c.exec(u"DROP TABLE downloaded_podcast_episode_table"_s); }));
    awaitSync(dao->deleteAllPodcasts());
    EXPECT_EQ(count(u"podcast_table"_s), 0);
    EXPECT_EQ(count(u"podcast_genre_table"_s), 0);
    EXPECT_EQ(count(u"podcast_genre_relation_table"_s), 0);
}

TEST_F(PodcastDaoTest, CleanUpDropsRowsOfMissingFilesAndDeletesOnlyOwnedStrays) {
    QDir(dir.path()).mkdir(u"downloads"_s);
    const QString folder = dir.filePath(u"downloads"_s);
    const QString kept = writeFile(u"downloads/kept.mp3"_s);
    const QString stray = writeFile(u"downloads/stray.mp3"_s);
    const QString notes = writeFile(u"downloads/notes.txt"_s);
    const QString outside = writeFile(u"outside.mp3"_s);
    QDir(folder).mkdir(u"sub"_s);
    const QString link = folder + u"/link.mp3"_s;
    ASSERT_TRUE(QFile::link(outside, link));
    awaitSync(dao->addDownload(feedA, kept, u"https://m/kept"_s));
    // This row names a file that was not written, so the clean-up must drop it, and feedB with it.
    awaitSync(dao->addDownload(feedB, folder + u"/gone.mp3"_s, u"https://m/gone"_s));

    const PodcastDownloads before = awaitSync(dao->getDownloads());
    // Owned: what this program wrote, as its manifest says, plus names it never wrote.
    const QStringList owned{kept, stray, link, outside, folder + u"/sub"_s};
    // Only stray is deleted: it is owned, lies in the folder and has no row. The file kept has a
    // row, notes is not owned, outside lies beyond the folder, link is a symbolic link and sub is
    // a directory.
    const auto result = awaitSync(dao->cleanUpDownloadMismatches(before.downloadFilePaths, folder,
                                                                 before.feedsWithDownloads, owned));
    EXPECT_EQ(result.newDownloadFilePaths.entries(),
              (QList<OrderedStringMap::Entry>{{u"https://m/kept"_s, kept}}));
    EXPECT_EQ(result.newFeedsWithDownloads.values(), QStringList{feedA});
    EXPECT_EQ(count(u"download_table"_s), 1);
    EXPECT_FALSE(QFile::exists(stray));
    // exists follows a link to its target, so isSymLink is asked too and finds the link itself.
    for (const QString& path : {kept, notes, outside, link, folder + u"/sub"_s})
        EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();
}

}  // namespace
