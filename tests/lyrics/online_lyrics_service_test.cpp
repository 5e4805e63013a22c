/*
 * Runs the online lyrics service against a loopback HTTP server, a temporary database and a manual
 * clock. A lookup first waits out a debounce, then sends one request that may time out, and its
 * answer is parsed, cached and, for synced lyrics, written to matching library tracks. Debounce
 * and time-out move only when a test advances the clock, while the server's answers take real
 * time. So a test starts a lookup, advances the clock and then waits for the future, which
 * finish() does in one step.
 */
#include "lyrics/service/online_lyrics_service.h"
#include "common/persistence/database.h"
#include "local_audio/persistence/library_tag_dao.h"
#include "lyrics/data/fetch_online_lyrics_timeout_exception.h"
#include "lyrics/data/lrc_parser.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "support/loopback_http_server.h"
#include "support/peak_memory.h"
#include "support/wait.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// In this raw string \n stays a backslash and an n, the JSON escape that the parser turns into a
// line break.
const QByteArray onlineSynced =
    R"({"syncedLyrics":"[00:01.00]One\n[00:02.00]Two","plainLyrics":"One\nTwo"})";

// Wraps the future in a task that awaitSync can run. It is taken by value because a coroutine
// keeps its parameters in its own frame, whereas a reference could outlive what it refers to.
template <typename T>
QCoro::Task<T> onlineLyricsAwait(Future<T> f) {
    co_return co_await f;
}

DatabaseConfig onlineLyricsDbConfig(const QString& dir) {
    DatabaseConfig config;
    config.supportDir = dir;
    return config;
}

}  // namespace

class OnlineLyricsServiceTest : public ::testing::Test {
protected:
    // The two tracks share name and artist and differ only in the album, 1 or NULL, so the
    // write-back tests can tell which one was matched.
    void SetUp() override {
        // Titles of the library: one on an album, one without.
        awaitSync(db->run([](SqlConnection& c) {
            c.execute(u"INSERT INTO artist_table (name) VALUES ('Band')"_s);
            c.execute(
                u"INSERT INTO album_table (id, name, artist, pinned) VALUES (1, 'Album', 'Band', 0)"_s);
            c.execute(
                u"INSERT INTO track_table (name, path, album, artist) VALUES ('Song', '/m/a.mp3', 1, 'Band')"_s);
            c.execute(
                u"INSERT INTO track_table (name, path, album, artist) VALUES ('Song', '/m/b.mp3', NULL, 'Band')"_s);
        }));
    }

    // Builds a new service on each call while database, server and clock are shared. A test can
    // thus ask for the same title again without an earlier lookup's state.
    std::shared_ptr<OnlineLyricsService> makeService() {
        return std::make_shared<OnlineLyricsService>(network, dao, server.baseUrl(), clock);
    }
    // Waits out the debounce and lets the request answer.
    template <typename T>
    T finish(Future<T> future) {
        clock.advance(OnlineLyricsService::debounce);
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        // The five seconds are real time; the lookup's own time-out follows the manual clock.
        EXPECT_TRUE(waitUntil([&] { return future.isCompleted(); }, 5s));
        // Rethrows the lookup's error, which the failure tests rely on.
        return awaitSync(onlineLyricsAwait(future));
    }
    // Gives one "path=lyrics" entry per track in path order. NULL becomes "-", so a track never
    // written to differs from one holding an empty text.
    QStringList storedLyrics() {
        return awaitSync(db->run([](SqlConnection& c) {
            QStringList out;
            c.query(u"SELECT path, lyrics FROM track_table ORDER BY path"_s, {},
                    [&](SqlStatement& st) {
                        out.append(st.text(0) + u"="_s + (st.isNull(1) ? u"-"_s : st.text(1)));
                    });
            return out;
        }));
    }

    // Members are built in this order and destroyed in reverse: the database needs the folder's
    // path and the dao needs the database.
    QTemporaryDir tmp;
    std::shared_ptr<Database> db = std::make_shared<Database>(onlineLyricsDbConfig(tmp.path()));
    std::shared_ptr<LibraryTagDao> dao = std::make_shared<LibraryTagDao>(db);
    std::shared_ptr<QNetworkAccessManager> network = std::make_shared<QNetworkAccessManager>();
    LoopbackHttpServer server;
    ManualClock clock;
};

TEST_F(OnlineLyricsServiceTest, TheQuery) {
    server.on("GET", u"/api/get"_s, LoopbackResponse::withStatus(404));
    auto service = makeService();
    // These values contain characters with a meaning in a query, such as &, +, %, = and #. Left
    // unencoded, they would split or change the fields read back below.
    EXPECT_FALSE(finish(
        service->fetchOnlineLyrics(u"Al & Bum"_s, u"AC/DC & Co + 100%"_s, 185500, u"T=1 #2"_s)));
    ASSERT_EQ(server.requestCount(), 1);
    const LoopbackRequest first = server.requests().first();
    EXPECT_EQ(first.path(), u"/api/get"_s);
    EXPECT_EQ(first.header("user-agent"), "Tavelune (https://github.com/tavelune/tavelune)");
    const QUrlQuery q = first.queryItems();
    EXPECT_EQ(q.queryItemValue(u"artist_name"_s, QUrl::FullyDecoded), u"AC/DC & Co + 100%"_s);
    EXPECT_EQ(q.queryItemValue(u"track_name"_s, QUrl::FullyDecoded), u"T=1 #2"_s);
    EXPECT_EQ(q.queryItemValue(u"album_name"_s, QUrl::FullyDecoded), u"Al & Bum"_s);
    // The duration is sent in whole seconds: 185500 ms is 185.5 s and rounds up to 186, while
    // 184499 ms below rounds down to 184.
    EXPECT_EQ(q.queryItemValue(u"duration"_s), u"186"_s);
    EXPECT_FALSE(first.query().contains(u'+'));  // a '+' would arrive as a blank

    // Halves away from zero, no duration without one, empty artist and album.
    EXPECT_EQ(QUrlQuery(OnlineLyricsService::requestUrl(server.baseUrl(), u"t"_s, {}, {}, 184499))
                  .queryItemValue(u"duration"_s),
              u"184"_s);
    const QUrl bare = OnlineLyricsService::requestUrl(server.baseUrl(), u"t"_s, {}, {}, {});
    const QUrlQuery bareQuery(bare);
    EXPECT_FALSE(bareQuery.hasQueryItem(u"duration"_s));
    // A missing artist is sent as an empty field, unlike the duration, which is left out.
    EXPECT_TRUE(bareQuery.hasQueryItem(u"artist_name"_s));
    EXPECT_EQ(bareQuery.queryItemValue(u"album_name"_s), QString());
}

TEST_F(OnlineLyricsServiceTest, DebounceSupersedesAndTheCacheAnswers) {
    server.on("GET", u"/api/get"_s, LoopbackResponse::json(onlineSynced));
    auto service = makeService();
    auto first = service->fetchOnlineLyrics({}, u"Band"_s, {}, u"Song"_s);
    clock.advance(500ms);
    // Replaces the waiting first lookup and starts a debounce of its own.
    auto second = service->fetchOnlineLyrics({}, u"Band"_s, {}, u"Song"_s);
    // The first caller gets null at once; only the second request is sent.
    ASSERT_TRUE(first.isCompleted());
    EXPECT_FALSE(awaitSync(onlineLyricsAwait(first)));
    // The second lookup has now waited 500 ms, which is short of the debounce, so nothing has been
    // sent although a second has passed since the first call.
    clock.advance(500ms);
    EXPECT_EQ(server.requestCount(), 0);
    const auto found = finish(second);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lyrics, u"[00:01.00]One\n[00:02.00]Two"_s);
    // The result carries the raw text and also the two lines parsed from it.
    EXPECT_EQ(found->lrc->size(), 2);
    EXPECT_EQ(server.requestCount(), 1);

    // Another letter case of the same artist and title: from the cache, no request.
    auto cached = service->fetchOnlineLyrics({}, u"BAND"_s, {}, u"song"_s);
    EXPECT_TRUE(cached.isCompleted());
    // finish() also advances the clock by a full debounce, so a request still waiting behind the
    // cached answer would show up in the count below.
    EXPECT_EQ(finish(cached), found);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(OnlineLyricsServiceTest, ALookupInFlightAnswersOnlyItsOwnCaller) {
    std::atomic<int> calls = 0;
    server.on("GET", u"/api/get"_s, [&calls](const LoopbackRequest& r) {
        ++calls;
        // The answer names the title it was asked for, so a mix-up between the two lookups would
        // show in the text.
        const QString title = r.queryItems().queryItemValue(u"track_name"_s);
        auto body = u"{\"plainLyrics\":\"words of %1\"}"_s.arg(title).toUtf8();
        // A answers before B does.
        return LoopbackResponse::json(body).after(title == u"A"_s ? 200ms : 600ms);
    });
    auto service = makeService();
    auto a = service->fetchOnlineLyrics({}, u"X"_s, {}, u"A"_s);
    clock.advance(OnlineLyricsService::debounce);  // A's request is on its way
    // Makes sure that A's request has reached the server. Otherwise B might arrive too early and
    // the test would not cover a lookup in flight.
    ASSERT_TRUE(server.waitForRequests(1));
    auto b = service->fetchOnlineLyrics({}, u"X"_s, {}, u"B"_s);
    // A gets null even though the server answers it. This call also advances the clock through B's
    // debounce, which lets B's request go out.
    EXPECT_FALSE(finish(a));
    const auto bFound = finish(b);
    ASSERT_TRUE(bFound);
    EXPECT_EQ(bFound->lyrics, u"words of B"_s);
}

TEST_F(OnlineLyricsServiceTest, StatusesAndBadAnswers) {
    // The outcome none means an empty result, error means that the future throws, and text means a
    // result whose lyrics are compared. The lyrics field matters only for text.
    struct Case {
        const char* name;
        LoopbackResponse response;
        enum { none, error, text } outcome;
        QString lyrics;
    };
    const QList<Case> cases = {
        {"404 is no lyrics", LoopbackResponse::withStatus(404, "{}"), Case::none, {}},
        {"503 is an error", LoopbackResponse::withStatus(503), Case::error, {}},
        {"not JSON", LoopbackResponse::text("<html>"), Case::error, {}},
        {"neither field", LoopbackResponse::json(R"({"id":1})"), Case::none, {}},
        {"wrong types",
         LoopbackResponse::json(R"({"syncedLyrics":5,"plainLyrics":["a"]})"),
         Case::none,
         {}},
        {"an array", LoopbackResponse::json("[1,2]"), Case::none, {}},
        {"synced null, plain short",
         LoopbackResponse::json(R"({"syncedLyrics":null,"plainLyrics":"La"})"), Case::text,
         u"La"_s},
        {"connection dropped", LoopbackResponse::dropConnection(), Case::error, {}},
    };
    for (const auto& c : cases) {
        // Sets the answer for this case before the lookup starts; the new service keeps the cases
        // apart although they all ask for the same title.
        server.on("GET", u"/api/get"_s, c.response);
        auto service = makeService();
        auto answer = service->fetchOnlineLyrics({}, u"Band"_s, {}, u"Song"_s);
        if (c.outcome == Case::error) {
            // The error surfaces when finish() awaits the future, not when the lookup is started.
            EXPECT_ANY_THROW(finish(answer)) << c.name;
        } else {
            const auto r = finish(answer);
            EXPECT_EQ(r.has_value(), c.outcome == Case::text) << c.name;
            if (r) {
                EXPECT_EQ(r->lyrics, c.lyrics) << c.name;
            }
        }
    }
    // Nothing but synced lyrics reaches the library.
    EXPECT_EQ(storedLyrics(), QStringList({u"/m/a.mp3=-"_s, u"/m/b.mp3=-"_s}));
}

TEST_F(OnlineLyricsServiceTest, TimesOutAfterFiveSeconds) {
    server.on("GET", u"/api/get"_s, LoopbackResponse::stallForever());
    auto service = makeService();
    auto answer = service->fetchOnlineLyrics({}, u"Band"_s, {}, u"Song"_s);
    clock.advance(OnlineLyricsService::debounce);
    // The request has to be under way before the clock moves on, because the five seconds count
    // from the request and not from the start of the debounce.
    ASSERT_TRUE(server.waitForRequests(1));
    clock.advance(4999ms);
    // Gives a time-out that fired too early the chance to complete the future before the check. At
    // 4999 ms it must still be open; one more millisecond makes it 5000.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.isCompleted());
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return answer.isCompleted(); }, 2s));
    try {
        awaitSync(onlineLyricsAwait(answer));
        ADD_FAILURE() << "no time-out";
    } catch (const FetchOnlineLyricsTimeoutException& e) {
        EXPECT_STREQ(e.what(),
                     "FetchOnlineLyricsTimeoutException: Fetching lyrics from LrcLib timed out");
    }
}

// The steps build on each other: the tracks keep what earlier steps wrote until the UPDATE clears
// them. Each step uses a new service because they all ask for the same title.
TEST_F(OnlineLyricsServiceTest, WriteBackRules) {
    server.on("GET", u"/api/get"_s, LoopbackResponse::json(onlineSynced));
    const QString lrc = u"[00:01.00]One\n[00:02.00]Two"_s;
    // No artist: nothing written.
    ASSERT_TRUE(finish(makeService()->fetchOnlineLyrics(u"Album"_s, {}, {}, u"Song"_s)));
    EXPECT_EQ(storedLyrics(), QStringList({u"/m/a.mp3=-"_s, u"/m/b.mp3=-"_s}));
    // With the album: the title on that album only.
    ASSERT_TRUE(finish(makeService()->fetchOnlineLyrics(u"Album"_s, u"Band"_s, {}, u"Song"_s)));
    EXPECT_EQ(storedLyrics(), QStringList({u"/m/a.mp3="_s + lrc, u"/m/b.mp3=-"_s}));
    // Without one: the title without an album.
    ASSERT_TRUE(finish(makeService()->fetchOnlineLyrics({}, u"Band"_s, {}, u"Song"_s)));
    EXPECT_EQ(storedLyrics(), QStringList({u"/m/a.mp3="_s + lrc, u"/m/b.mp3="_s + lrc}));

    // Plain lyrics are never written.
    server.on("GET", u"/api/get"_s, LoopbackResponse::json(R"({"plainLyrics":"Plain"})"));
    // Clears the synced lyrics stored above, so anything found afterwards must come from the plain
    // answer.
    awaitSync(
        db->run([](SqlConnection& c) { c.execute(u"UPDATE track_table SET lyrics = NULL"_s); }));
    ASSERT_TRUE(finish(makeService()->fetchOnlineLyrics(u"Album"_s, u"Band"_s, {}, u"Song"_s)));
    EXPECT_EQ(storedLyrics(), QStringList({u"/m/a.mp3=-"_s, u"/m/b.mp3=-"_s}));
}

// An endless answer sent as fast as it is read fails the lookup the moment it passes the cap,
// and never costs much more memory than the cap.
TEST_F(OnlineLyricsServiceTest, AnEndlessAnswerIsCutAtItsCap) {
    // Blanks are valid whitespace in JSON, so the content alone gives no syntax error and the size
    // has to end the lookup.
    const QByteArray piece(256 * 1024, ' ');
    server.on(
        "GET", u"/api/get"_s,
        LoopbackResponse::streamed([piece](qint64) { return piece; }, 0ms, "application/json"));
    auto service = makeService();
    // The peak is reset before the baseline is read, so memory used by earlier tests does not
    // count as growth.
    ASSERT_TRUE(PeakMemory::resetPeak());
    const qint64 before = PeakMemory::residentBytes();
    auto lookup = service->fetchOnlineLyrics(std::nullopt, u"Band"_s, std::nullopt, u"Song"_s);
    try {
        finish(lookup);
        ADD_FAILURE() << "the endless answer was taken";
    } catch (const FetchOnlineLyricsException& e) {
        // The message is checked too, since a dropped connection or a bad answer would also fail
        // the lookup.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"too large"_s)) << e.what();
    }
    // Compares the highest point reached during the lookup with the size before it, so memory that
    // was freed again still counts.
    const qint64 grown = PeakMemory::peakBytes() - before;
    EXPECT_LT(grown, OnlineLyricsService::maxAnswerBytes + PeakMemory::slackBytes)
        << "grew by " << grown / 1024 << " KiB";
}
