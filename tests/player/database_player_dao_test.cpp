/*
 * Runs the player's DAO against a real database in a temporary directory, so the tests cover the
 * SQL as well as the conversions. The player state is one record that each write replaces as a
 * whole. Playback positions live in the podcast episode rows, which must exist before a position
 * can be stored. The tests write through the DAO, read back through it, and go to the database
 * directly for setup and row counts.
 */
#include "player/persistence/database_player_dao.h"
#include "common/persistence/database.h"
#include "platform/async.h"
#include "player/player_test_audios.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class DatabasePlayerDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DatabaseConfig config;
        config.supportDir = dir.path();
        database = std::make_shared<Database>(config);
        dao = std::make_unique<DatabasePlayerDao>(database);
    }

    // Inserts the row that a position needs, since the DAO does not create one. Every row shares
    // one feed address and differs by its url.
    void addEpisodeRow(const QString& url, qint64 positionMs = 0) {
        awaitSync(database->run([url, positionMs](SqlConnection& c) {
            auto row =
                PodcastEpisodeTableCompanion::insert(u"https://feed.test/rss"_s, u"t"_s, u"d"_s,
                                                     u"p"_s, url, QDateTime::fromSecsSinceEpoch(0));
            row.positionMs = positionMs;
            c.insert(row);
        }));
    }

    // Declared first and so destroyed last: the directory is removed after the DAO and the
    // database have let go of their files.
    QTemporaryDir dir;
    std::shared_ptr<Database> database;
    std::unique_ptr<DatabasePlayerDao> dao;
};

TEST_F(DatabasePlayerDaoTest, TheStateRowIsWrittenWholeAndReadBack) {
    // With no row stored, reading gives a default record and not an error.
    EXPECT_EQ(awaitSync(dao->getPlayerState()), PlayerStateRecord{});
    const PlayerStateRecord first{u"{\"title\":\"x\"}"_s, u"0:03:00.000000"_s, u"0:01:00.500000"_s,
                                  u"1.25"_s, u"40.0"_s};
    awaitSync(dao->setPlayerState(first));
    EXPECT_EQ(awaitSync(dao->getPlayerState()), first);

    // Absent values replace stored ones with null.
    const PlayerStateRecord second{std::nullopt, std::nullopt, std::nullopt, u"1.0"_s, u"100.0"_s};
    awaitSync(dao->setPlayerState(second));
    EXPECT_EQ(awaitSync(dao->getPlayerState()), second);
    // Two writes must leave one row. Reading back alone might not notice a second row piling up.
    EXPECT_EQ(awaitSync(database->run([](SqlConnection& c) {
                  return c.queryValue(u"SELECT COUNT(*) FROM player_state_table"_s);
              })),
              std::optional<SqlValue>(qint64(1)));

    awaitSync(dao->deletePlayerState());
    EXPECT_EQ(awaitSync(dao->getPlayerState()), PlayerStateRecord{});
}

TEST_F(DatabasePlayerDaoTest, PositionsTouchOnlyExistingEpisodeRows) {
    const Audio e1 = episodeAudio(u"e1"_s, 90000.0), e2 = episodeAudio(u"e2"_s, std::nullopt);
    const Audio unknown = episodeAudio(u"nowhere"_s);
    addEpisodeRow(*e1.url());
    addEpisodeRow(*e2.url(), 5000);
    addEpisodeRow(u"https://pod.test/zero.mp3"_s, 0);

    // A stored position of 0 counts as none, so the rows of e1 and zero.mp3 are left out and just
    // the 5000 ms of e2 comes back as 5 s.
    EXPECT_EQ(awaitSync(dao->getLastPositions()), (QHash<QString, Duration>{{*e2.url(), 5s}}));

    // The column holds milliseconds, so 12345678 µs is cut to 12345 ms; rounding would have given
    // 12346.
    awaitSync(dao->addLastPosition(*e1.url(), 12345678us));  // whole milliseconds
    awaitSync(dao->addLastPosition(*unknown.url(), 1s));     // no row: nothing added
    EXPECT_EQ(awaitSync(dao->getLastPositions()),
              (QHash<QString, Duration>{{*e1.url(), 12345ms}, {*e2.url(), 5s}}));

    // The batch form takes the position from the audio itself: the 90000.0 ms of e1 replace the
    // 12345 ms stored before.
    awaitSync(dao->addLastPositions({e1}));
    EXPECT_EQ(awaitSync(dao->getLastPositions()).value(*e1.url()), Duration(90s));

    // An audio without a url matches no row and must not stop the others in the list from being
    // handled.
    awaitSync(dao->deleteLastPositions({e1, Audio(AudioData{.title = u"no url"_s})}));
    EXPECT_EQ(awaitSync(dao->getLastPositions()), (QHash<QString, Duration>{{*e2.url(), 5s}}));

    awaitSync(dao->resetAllLastPositions());
    EXPECT_TRUE(awaitSync(dao->getLastPositions()).isEmpty());
}

}  // namespace
