/*
 * Exercises PodcastService with a loopback server in the place of the directories and the feeds.
 * Tests look at three things: the requests that arrived, the values or typed failures that came
 * back, and the rows left in the database. Registering a path again replaces its answer, which
 * lets a feed change between two loads. Tests about a load in progress start it as a future, wait
 * until its request has arrived, act, and only then await the result.
 */
#include "l10n/app_localizations_en.h"
#include "platform/clock.h"
#include "podcasts/data/find_episodes_timeout_exception.h"
#include "podcasts/data/podcast_failed_exception.h"
#include "podcasts/data/podcast_search_not_successful_exception.h"
#include "podcasts/podcast_fixture.h"
#include "support/log_capture.h"
#include "support/registered.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Well-formed answers without hits let a search succeed, so that a test can look at the request
// alone.
const QByteArray emptyITunesAnswer = R"({"resultCount":0,"results":[]})";
const QByteArray emptyPodcastIndexAnswer = R"({"status":"true","feeds":[],"count":0})";

TEST(PodcastSearchTest, RequestsFollowTheQueryRules) {
    PodcastFixture f;
    f.server.on("GET", u"/itunes/search"_s, LoopbackResponse::json(emptyITunesAnswer));
    // expectedTarget is the raw path and query, so the order of the parameters and their encoding
    // count as well. The ampersand in TV & Film must be sent as %26, or it would end the term and
    // begin another parameter.
    struct Case {
        const char* what;
        std::optional<QString> country, language;
        int limit;
        PodcastGenre genre;
        std::optional<QString> query;
        QString expectedTarget;
    };
    // A limit of 120 is cut to 80 and one of 32 is kept. If both a country and a language are
    // given, only the country is sent. Without a query the search asks for charts, with the
    // genre's id as the term, or the word podcast for all genres.
    const Case cases[] = {
        {"limit capped",
         {},
         {},
         120,
         PodcastGenre::all,
         u"jazz"_s,
         u"/itunes/search?term=jazz&media=podcast&entity=podcast&limit=80"_s},
        {"limit kept",
         {},
         {},
         32,
         PodcastGenre::all,
         u"jazz"_s,
         u"/itunes/search?term=jazz&media=podcast&entity=podcast&limit=32"_s},
        {"country wins over language", u"de"_s, u"fr"_s, 10, PodcastGenre::all, u"a b"_s,
         u"/itunes/search?term=a%20b&media=podcast&entity=podcast&limit=10&country=de"_s},
        {"language alone",
         {},
         u"fr"_s,
         10,
         PodcastGenre::all,
         u"jazz"_s,
         u"/itunes/search?term=jazz&media=podcast&entity=podcast&limit=10&lang=fr"_s},
        {"charts of all",
         {},
         {},
         10,
         PodcastGenre::all,
         u""_s,
         u"/itunes/search?term=podcast&media=podcast&entity=podcast&limit=10"_s},
        {"charts by fixed id",
         {},
         {},
         10,
         PodcastGenre::tvAndFilm,
         {},
         u"/itunes/search?term=TV%20%26%20Film&media=podcast&entity=podcast&limit=10"_s},
        {"charts by capitalised name",
         {},
         {},
         10,
         PodcastGenre::afterShows,
         {},
         u"/itunes/search?term=Aftershows&media=podcast&entity=podcast&limit=10"_s},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of 1 and the first request belong to this
        // search.
        f.server.clearRequests();
        awaitSync(f.service->search(c.country, c.language, c.limit, c.genre, c.query));
        ASSERT_EQ(f.server.requestCount(), 1) << c.what;
        EXPECT_EQ(f.server.requests().first().target, c.expectedTarget) << c.what;
    }
}

TEST(PodcastSearchTest, PodcastIndexIsUsedOnlyWithBothCredentialsAndSignsItsRequests) {
    LogCapture log;
    PodcastServiceOptions options;
    // The signature depends on the time, so a fixed second gives a value that can be compared with
    // a constant.
    options.unixSeconds = [] { return qint64(1700000000); };
    PodcastFixture f(options);
    f.server.on("GET", u"/itunes/search"_s, LoopbackResponse::json(emptyITunesAnswer));
    f.server.on("GET", u"/pi/search/byterm"_s, LoopbackResponse::json(emptyPodcastIndexAnswer));
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed()));
    awaitSync(f.settings->setValue(PreferenceKeys::usePodcastIndex, true));
    awaitSync(f.settings->setValue(PreferenceKeys::podcastIndexApiKey, u"key"_s));

    // No secret stored: iTunes, for searches and feed loads alike.
    awaitSync(f.service->search({}, {}, 5, PodcastGenre::all, u"x"_s));
    EXPECT_EQ(f.server.requestsTo(u"/itunes/search"_s).size(), 1);
    awaitSync(f.service->findEpisodes(f.feedUrl(), false));
    EXPECT_TRUE(
        log.anyContains(u"Fetching all episodes from iTunes for feedUrl: "_s + f.feedUrl()));

    awaitSync(f.settings->setValue(PreferenceKeys::podcastIndexApiSecret, u"secret"_s));
    PodcastFixture* fixture = &f;
    // This service shares the DAO, the settings and the network with the first, and by now the
    // settings hold both credentials. The fixture put the endpoints into its own copy of the
    // options, so they have to be set again here, or the requests would not go to the loopback
    // server.
    PodcastService second(fixture->dao, fixture->settings, fixture->network, [&] {
        PodcastServiceOptions o = options;
        o.endpoints.iTunes = f.server.url(u"/itunes"_s);
        o.endpoints.podcastIndex = f.server.url(u"/pi"_s);
        return o;
    }());
    awaitSync(second.search({}, u"en"_s, 5, PodcastGenre::all, u"x"_s));
    const auto signedRequests = f.server.requestsTo(u"/pi/search/byterm"_s);
    ASSERT_EQ(signedRequests.size(), 1);
    const LoopbackRequest& r = signedRequests.first();
    // The language goes along here because no country was given.
    EXPECT_EQ(r.target, u"/pi/search/byterm?q=x&max=5&lang=en"_s);
    EXPECT_EQ(r.header("X-Auth-Key"), "key");
    EXPECT_EQ(r.header("X-Auth-Date"), "1700000000");
    EXPECT_EQ(r.header("Authorization"), "abaf71c02050c31e4d4e6b08c1625173af0445ba");

    // Charts: the genre's id as the category, the language only without a country.
    f.server.on("GET", u"/pi/podcasts/trending"_s, LoopbackResponse::json(emptyPodcastIndexAnswer));
    // The limit of 100 becomes 80. The country de keeps the language en out of the request, though
    // the country itself is not sent to this directory either.
    awaitSync(second.search(u"de"_s, u"en"_s, 100, PodcastGenre::tvAndFilm, {}));
    awaitSync(second.search({}, u"en"_s, 5, PodcastGenre::all, u""_s));
    const auto charts = f.server.requestsTo(u"/pi/podcasts/trending"_s);
    ASSERT_EQ(charts.size(), 2);
    EXPECT_EQ(charts[0].target, u"/pi/podcasts/trending?max=80&cat=TV%20%26%20Film"_s);
    EXPECT_EQ(charts[1].target, u"/pi/podcasts/trending?max=5&lang=en"_s);
    // The signature equals that of the search, as it covers the key, the secret and the time but
    // not the path or its parameters.
    EXPECT_EQ(charts[1].header("Authorization"), "abaf71c02050c31e4d4e6b08c1625173af0445ba");
    // The secret goes into the signature only: it must not turn up in an address or, below, in a
    // log message.
    for (const auto& request : f.server.requests())
        EXPECT_FALSE(request.target.contains(u"secret"_s));
    for (const auto& record : *log.records) EXPECT_FALSE(record.message.contains(u"secret"_s));
}

TEST(PodcastSearchTest, UnsuccessfulOrMistypedAnswersFailTyped) {
    PodcastFixture f;
    struct Case {
        const char* what;
        QByteArray body;
        bool notSuccessful;  // else a parse failure
    };
    // JSON of the wrong shape counts as a search without success, while a body that is not JSON at
    // all is a parse failure.
    const Case cases[] = {
        {"no results member", R"({"resultCount":0})", true},
        {"results not a list", R"({"results":{"a":1}})", true},
        {"an array at the top", R"([1,2])", true},
        {"not JSON", "<html>", false},
    };
    for (const Case& c : cases) {
        f.server.on("GET", u"/itunes/search"_s, LoopbackResponse::json(c.body));
        // EXPECT_THROW needs its exception type at compile time, so the two outcomes take two
        // statements.
        if (c.notSuccessful)
            EXPECT_THROW(awaitSync(f.service->search({}, {}, 5, PodcastGenre::all, u"x"_s)),
                         PodcastSearchNotSuccessfulException)
                << c.what;
        else
            EXPECT_THROW(awaitSync(f.service->search({}, {}, 5, PodcastGenre::all, u"x"_s)),
                         PodcastFailedException)
                << c.what;
    }
    // Items whose fields have the wrong types keep what can be read.
    f.server.on(
        "GET", u"/itunes/search"_s,
        LoopbackResponse::json(
            R"({"results":[{"feedUrl":7,"collectionName":"Show","genres":["Arts",3]},"x"]})"));
    // The number 7 is no address, so feedUrl stays unset while the item survives. The genre 3 is
    // dropped and Arts is kept, and the bare string at the end of the list is no item at all.
    const auto result = awaitSync(f.service->search({}, {}, 5, PodcastGenre::all, u"x"_s));
    ASSERT_EQ(result.items.size(), 1);
    EXPECT_EQ(result.items.first().feedUrl, std::nullopt);
    EXPECT_EQ(result.items.first().collectionName, u"Show"_s);
    EXPECT_EQ(result.items.first().genres, QStringList{u"Arts"_s});
}

// A directory that accepts the request and never answers ends the search in its time-out.
TEST(PodcastSearchTest, ASilentDirectoryEndsInItsTimeOut) {
    PodcastServiceOptions shortLimit;
    shortLimit.requestTimeout = 300ms;
    PodcastFixture silent(shortLimit);
    silent.server.on("GET", u"/itunes/search"_s, LoopbackResponse::stallForever());
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(awaitSync(silent.service->search({}, {}, 5, PodcastGenre::all, u"x"_s)),
                 PodcastFailedException);
    // The bound is far above the 300 ms limit, so a slow machine does not fail the test, but a
    // search that ignored its limit would.
    EXPECT_LT(clock.elapsed(), 10'000);
}

TEST(PodcastGenreTest, FromStringMatchesWholeIdsThenNames) {
    // Several texts contain or resemble others, such as TV and TV & Film, so comparing only a part
    // of the text would pick the wrong genre. Video-Games differs from the id Videogames and is
    // still found. Text that fits no genre gives all.
    const std::pair<QString, PodcastGenre> cases[] = {
        {u"Health & Fitness"_s, PodcastGenre::healthAndFitness},
        {u"TV & Film"_s, PodcastGenre::tvAndFilm},
        {u"Baseball"_s, PodcastGenre::baseball},
        {u"Basketball"_s, PodcastGenre::basketball},
        {u"Football"_s, PodcastGenre::football},
        {u"Volleyball"_s, PodcastGenre::volleyball},
        {u"Self-Improvement"_s, PodcastGenre::selfImprovement},
        {u"Video-Games"_s, PodcastGenre::videoGames},
        {u"After-Shows"_s, PodcastGenre::afterShows},
        {u"How-To"_s, PodcastGenre::howTo},
        {u"Non-Profit"_s, PodcastGenre::nonProfit},
        {u"Role-Playing"_s, PodcastGenre::rolePlaying},
        {u"Stand-Up"_s, PodcastGenre::standUp},
        {u"TV"_s, PodcastGenre::tV},
        {u"true crime"_s, PodcastGenre::trueCrime},
        {u""_s, PodcastGenre::all},
        {u"Knitting"_s, PodcastGenre::all},
    };
    // Genres are compared by name, so a failure prints readable text.
    for (const auto& [text, genre] : cases)
        EXPECT_EQ(PodcastGenreX::name(PodcastGenreX::fromString(text)), PodcastGenreX::name(genre))
            << text.toStdString();
    EXPECT_EQ(PodcastGenreX::id(PodcastGenre::videoGames), u"Videogames"_s);
    // Keeps the list of values and the separate count in step when a genre is added.
    EXPECT_EQ(PodcastGenreX::values().size(), PodcastGenreX::count);
}

TEST(PodcastGenreTest, LoadGenresMapsAndDedupesAndIsEmptyOnFailure) {
    PodcastFixture f;
    awaitSync(f.settings->setValue(PreferenceKeys::usePodcastIndex, true));
    awaitSync(f.settings->setValue(PreferenceKeys::podcastIndexApiKey, u""_s));
    awaitSync(f.settings->setValue(PreferenceKeys::podcastIndexApiSecret, u""_s));
    // The third category differs from the first only in case and maps to the same genre, so two
    // genres are expected, in the order of their first appearance.
    f.server.on("GET", u"/pi/categories/list"_s,
                LoopbackResponse::json(R"({"status":"true","feeds":[{"id":1,"name":"Arts"},)"
                                       R"({"id":2,"name":"Baseball"},{"id":3,"name":"arts"}]})"));
    const QList<PodcastGenre> expected{PodcastGenre::arts, PodcastGenre::baseball};
    EXPECT_EQ(awaitSync(f.service->loadGenres()), expected);
    // A server error gives an empty list and not an exception, so callers of loadGenres need no
    // handler for it.
    f.server.on("GET", u"/pi/categories/list"_s, LoopbackResponse::withStatus(500));
    EXPECT_TRUE(awaitSync(f.service->loadGenres()).isEmpty());
}

TEST(FindEpisodesTest, AFeedIsStoredWithItsPlayableEpisodesAndKeepsPositionsOnReload) {
    PodcastFixture f;
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed()));
    // With false the feed is requested even if the podcast is stored. With true, as at the end of
    // this test, the stored episodes answer if they are whole.
    const QList<Audio> first = awaitSync(f.service->findEpisodes(f.feedUrl(), false));
    // The item without an enclosure has nothing to play, so it is neither returned nor stored.
    ASSERT_EQ(first.size(), 2);
    // Newest first by default.
    EXPECT_EQ(first[0].url(), u"https://media.test/3.mp3"_s);
    // The feed's 1:02:03 is 3600 + 120 + 3 = 3723 seconds. The blanks around the author's name are
    // gone as well.
    EXPECT_EQ(first[1].durationMs(), 3723000.0);
    EXPECT_EQ(first[1].podcastTitle(), u"Show"_s);
    EXPECT_EQ(first[1].copyright(), u"The Author"_s);
    EXPECT_EQ(f.count(u"podcast_episode_table"_s), 2);
    EXPECT_EQ(f.count(u"podcast_table"_s), 1);
    // Loading a feed stores the podcast but does not subscribe to it.
    EXPECT_FALSE(awaitSync(f.dao->isPodcastSubscribed(f.feedUrl())));

    // Sets ten minutes of progress directly in the table, which the feed knows nothing about. The
    // reload must bring the new title and leave this position alone.
    awaitSync(f.database->run([](SqlConnection& c) {
        c.execute(u"UPDATE podcast_episode_table SET position_ms = 600000 WHERE content_url = ?"_s,
                  {u"https://media.test/1.mp3"_s});
    }));
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed(u"One, renamed"_s)));
    awaitSync(f.service->findEpisodes(f.feedUrl(), false));
    const auto rows = awaitSync(f.database->select<PodcastEpisodeTableData>(
        u"content_url = ?"_s, {u"https://media.test/1.mp3"_s}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().positionMs, 600000);
    EXPECT_EQ(rows.first().title, u"One, renamed"_s);

    // From the store now that it has an image, with no request.
    f.server.clearRequests();
    EXPECT_EQ(awaitSync(f.service->findEpisodes(f.feedUrl(), true)).size(), 2);
    EXPECT_EQ(f.server.requestCount(), 0);
}

// A long feed's episodes are built in parts: every playable one comes, once, in its order.
TEST(FindEpisodesTest, ALongFeedGivesEveryPlayableEpisodeOnceInOrder) {
    PodcastFixture f;
    QByteArray feed = R"(<rss version="2.0"><channel><title>Long</title>)";
    QStringList expected;
    // Episode i is published i hours after the start, so the feed runs from oldest to newest.
    for (int i = 0; i < 1600; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QDateTime published =
            QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 3600);
        feed += "<item><title>" + n + "</title><pubDate>" +
                published.toString(Qt::RFC2822Date).toUtf8() + "</pubDate>";
        // Each fifth item, from 0 on, has no enclosure, so 1280 of the 1600 are playable. URLs are
        // prepended because the result is expected newest first, the reverse of the feed.
        if (i % 5 != 0) {
            feed += "<enclosure url=\"https://media.test/" + n + ".mp3\"/>";
            expected.prepend(u"https://media.test/"_s + QString::number(i) + u".mp3"_s);
        }
        feed += "</item>";
    }
    feed += "</channel></rss>";
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(feed));
    QStringList urls;
    for (const Audio& episode : awaitSync(f.service->findEpisodes(f.feedUrl(), false)))
        urls.append(episode.url().value_or(QString()));
    // Comparing whole lists finds an episode that was lost, doubled or moved where two parts meet.
    EXPECT_EQ(urls, expected);
    EXPECT_EQ(f.count(u"podcast_episode_table"_s), expected.size());
}

TEST(FindEpisodesTest, AStoredPodcastWithoutImageIsLoadedFromTheNetwork) {
    PodcastFixture f;
    QByteArray feed = threeItemFeed();
    // The text must match the sample feed exactly. If it did not, the picture would stay, the
    // store would answer and the request expected below would be missing.
    feed.replace(R"(<itunes:image href="https://img.test/show.png"/>)", "");
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(feed));
    awaitSync(f.service->findEpisodes(f.feedUrl(), false));
    f.server.clearRequests();
    // The store is allowed here, but a stored podcast without a picture does not count as whole,
    // so one request goes out.
    awaitSync(f.service->findEpisodes(f.feedUrl(), true));
    EXPECT_EQ(f.server.requestCount(), 1);
}

TEST(FindEpisodesTest, ASubscriptionAndOrderChangedDuringASlowLoadAreKept) {
    PodcastFixture f;
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed()));
    awaitSync(f.service->findEpisodes(f.feedUrl(), false));

    // The delay holds the answer back for 400 ms, which leaves time to change the podcast while
    // the load is waiting.
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed()).after(400ms));
    f.server.clearRequests();
    auto loading = startFuture(f.service->findEpisodes(f.feedUrl(), false));
    // Without this wait the changes below could come before the load has begun, and the test would
    // show nothing. The requests were cleared above, so the one awaited belongs to this load.
    ASSERT_TRUE(f.server.waitForRequests(1));
    EXPECT_TRUE(awaitSync(f.dao->setPodcastSubscription(f.feedUrl(), true)));
    awaitSync(f.dao->reorderPodcast(f.feedUrl(), AudioSortOrder::ascending));
    // awaitSync is given tasks here, so the future is wrapped in one. It is a parameter and not a
    // capture because a coroutine keeps its parameters in its own frame, while captures live in
    // the lambda object.
    auto waiting = [](Future<QList<Audio>> future) -> QCoro::Task<QList<Audio>> {
        co_return co_await future;
    };
    EXPECT_EQ(awaitSync(waiting(loading)).size(), 2);
    // A load that wrote back the whole row as it was at the start would undo both changes. Only
    // what the feed itself supplies may be replaced.
    EXPECT_TRUE(awaitSync(f.dao->isPodcastSubscribed(f.feedUrl())));
    EXPECT_EQ(awaitSync(f.dao->getPodcastOrder(f.feedUrl())), AudioSortOrder::ascending);
}

TEST(FindEpisodesTest, ALateFeedTimesOutAndIsNeverStored) {
    LogCapture log;
    ManualClock clock;
    // Registered before the fixture is built, so the service finds this clock, and released only
    // after the fixture is gone.
    Registered<Clock> clockRegistration{clock};
    PodcastFixture f;
    f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed()).after(300ms));
    auto loading = startFuture(f.service->findEpisodes(f.feedUrl(), false));
    // The clock may move only once the load is under way, as a limit that starts after the advance
    // would not have run out.
    ASSERT_TRUE(f.server.waitForRequests(1));
    // Passes the load's time limit at once, without 31 seconds of real waiting.
    clock.advance(31s);
    auto waiting = [](Future<QList<Audio>> future) -> QCoro::Task<QList<Audio>> {
        co_return co_await future;
    };
    EXPECT_THROW(awaitSync(waiting(loading)), FindEpisodesTimeoutException);
    // Not a wait for the code: the server's late answer must have been due, so that a transfer
    // left running would have been parsed and stored by now.
    QTest::qWait(600);
    // The transfer was stopped, not left to finish and be parsed.
    bool aborted = false;
    // An error logged under the tag loadPodcast is the trace that the stopped transfer leaves, so
    // the test looks for it among the records.
    for (const auto& record : *log.records)
        aborted = aborted || (record.tag == u"loadPodcast"_s && record.type == ReportType::error);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(f.count(u"podcast_table"_s), 0);
    EXPECT_EQ(f.count(u"podcast_episode_table"_s), 0);
}

TEST(FindEpisodesTest, FailedLoadsAreTypedAndStoreNothing) {
    PodcastFixture f;
    // Messages are compared with the same English table the exception reads, so a change of
    // wording does not break the test.
    const AppLocalizationsEn en;
    f.server.on("GET", u"/gone.xml"_s, LoopbackResponse::withStatus(404));
    const auto gone = failureOf(f.service->findEpisodes(f.feedUrl(u"/gone.xml"_s), false));
    EXPECT_EQ(gone.status(), 404);
    EXPECT_EQ(gone.localizedMessage(en), en.podcastEpisodesNotFound());

    // Names under .invalid are reserved and never resolve, so the lookup fails whatever network
    // the test runs in.
    const auto lookup =
        failureOf(f.service->findEpisodes(u"http://nonexistent.invalid/feed.xml"_s, false));
    EXPECT_EQ(lookup.kind(), PodcastFailedException::Kind::hostLookup);
    EXPECT_TRUE(lookup.message().contains(u"host lookup"_s));
    EXPECT_EQ(lookup.localizedMessage(en), en.podcastFailedHostLookup());

    // Only http(s) goes out; nothing else is even requested.
    f.server.clearRequests();
    // Qt's network manager can itself open file, data and qrc addresses, so the scheme has to be
    // checked before the address reaches it. The last entry has no scheme at all.
    for (const QString& url : {u"file:///etc/passwd"_s, u"data:text/xml,<rss/>"_s,
                               u"qrc:/feed.xml"_s, u"ftp://127.0.0.1/feed.xml"_s, u"no url"_s})
        EXPECT_EQ(failureOf(f.service->findEpisodes(url, false)).kind(),
                  PodcastFailedException::Kind::refused)
            << url.toStdString();
    EXPECT_EQ(f.server.requestCount(), 0);
    EXPECT_EQ(f.count(u"podcast_table"_s), 0);
}

TEST(FindEpisodesTest, BadFeedsAndBadServersFailTypedAndStoreNothing) {
    // Only the silent server waits for the time limit; the others keep the default one, so
    // that a loaded machine sending 33 MiB cannot turn their failure into a time-out.
    PodcastFixture f;
    PodcastServiceOptions shortLimit;
    shortLimit.requestTimeout = 300ms;
    PodcastFixture silent(shortLimit);
    const QByteArray feed = threeItemFeed();
    // Each entity consists of many copies of the one before it, so the size multiplies at each
    // level and a few lines stand for a very long title. The parser must give up with a parse
    // failure.
    const QByteArray billionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE rss [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>
<rss><channel><title>&c;</title></channel></rss>)";
    struct Case {
        const char* what;
        LoopbackResponse response;
        PodcastFailedException::Kind kind;
    };
    const Case cases[] = {
        {"entity expansion", LoopbackResponse::xml(billionLaughs),
         PodcastFailedException::Kind::parse},
        {"atom root", LoopbackResponse::xml(R"(<feed xmlns="http://www.w3.org/2005/Atom"/>)"),
         PodcastFailedException::Kind::parse},
        {"not xml", LoopbackResponse::text("hello"), PodcastFailedException::Kind::parse},
        {"oversized", LoopbackResponse::xml(QByteArray(33 * 1024 * 1024, ' ')),
         PodcastFailedException::Kind::parse},
        {"cut body",
         [&] {
             LoopbackResponse r = LoopbackResponse::xml(feed);
             // The body ends halfway through the feed. This must be reported as a network failure
             // and not as bad XML, although the half that arrived is not well formed either.
             r.truncateAfter = feed.size() / 2;
             return r;
         }(),
         PodcastFailedException::Kind::network},
        {"server error", LoopbackResponse::withStatus(500),
         PodcastFailedException::Kind::httpStatus},
    };
    for (const Case& c : cases) {
        // Each case replaces the answer at the same path, so the cases share one service and one
        // database.
        f.server.on("GET", u"/bad.xml"_s, c.response);
        EXPECT_EQ(failureOf(f.service->findEpisodes(f.feedUrl(u"/bad.xml"_s), false)).kind(),
                  c.kind)
            << c.what;
    }
    silent.server.on("GET", u"/bad.xml"_s, LoopbackResponse::stallForever());
    EXPECT_EQ(failureOf(silent.service->findEpisodes(silent.feedUrl(u"/bad.xml"_s), false)).kind(),
              PodcastFailedException::Kind::network);
    // Checked after all the cases, so a row left behind by any of the failures shows up here.
    for (PodcastFixture* fixture : {&f, &silent}) {
        EXPECT_EQ(fixture->count(u"podcast_table"_s), 0);
        EXPECT_EQ(fixture->count(u"podcast_episode_table"_s), 0);
    }
}

TEST(DownloadPathTest, AnswersOnlyForAnExistingFile) {
    PodcastFixture f;
    const QString path = f.dir.filePath(u"episode.mp3"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    OrderedStringMap paths;
    paths.insert(u"https://media.test/1.mp3"_s, path);
    // Hands the downloads to the service directly, without a row in the database.
    f.service->setDownloads(paths, OrderedStringSet{f.feedUrl()});
    AudioData data;
    data.url = u"https://media.test/1.mp3"_s;
    const Audio episode(data);
    EXPECT_EQ(f.service->getDownloadPath(episode), path);
    EXPECT_EQ(f.service->getDownloadPath(std::nullopt), std::nullopt);
    // The service still lists the download at this point, so the missing answer shows that the
    // file is looked for at each call and not only when the list is set.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(f.service->getDownloadPath(episode), std::nullopt);
}

}  // namespace

namespace {

TEST(PodcastDownloadsIndexTest, RecordsRemovesAndReloadsInOrder) {
    PodcastFixture f;
    // Counts the signals from here on; the number is compared after the four additions.
    QSignalSpy changes(f.service.get(), &PodcastService::downloadsChanged);
    auto fileAt = [&](const QString& name) {
        const QString path = f.dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const QString a = fileAt(u"a.mp3"_s), b = fileAt(u"b.mp3"_s), c = fileAt(u"c.mp3"_s);
    awaitSync(f.service->addDownload(u"feed2"_s, c, u"https://m/c"_s));
    awaitSync(f.service->addDownload(u"feed1"_s, a, u"https://m/a"_s));
    awaitSync(f.service->addDownload(u"feed1"_s, b, u"https://m/b"_s));
    awaitSync(
        f.service->addDownload(u"feed1"_s, u"/elsewhere"_s, u"https://m/a"_s));  // kept as was
    EXPECT_EQ(f.service->downloadFilePaths().entries(),
              (QList<OrderedStringMap::Entry>{
                  {u"https://m/c"_s, c}, {u"https://m/a"_s, a}, {u"https://m/b"_s, b}}));
    EXPECT_EQ(f.service->feedsWithDownloads().values(), (QStringList{u"feed2"_s, u"feed1"_s}));
    // Four calls give two signals: c brings in feed2 and a brings in feed1, while b joins a feed
    // already listed and the repeated URL changes nothing.
    EXPECT_EQ(changes.size(), 2);

    // Removing a download deletes its file too. feed1 stays listed because b still belongs to it,
    // and goes with the next removal. The row then left is that of c.
    awaitSync(f.service->removeDownload(u"feed1"_s, u"https://m/a"_s));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(f.service->feedsWithDownloads().values(), (QStringList{u"feed2"_s, u"feed1"_s}));
    awaitSync(f.service->removeDownload(u"feed1"_s, u"https://m/b"_s));
    EXPECT_EQ(f.service->feedsWithDownloads().values(), QStringList{u"feed2"_s});
    EXPECT_EQ(f.count(u"download_table"_s), 1);

    // A file gone behind our back loses its record at the next load.
    ASSERT_TRUE(QFile::remove(c));
    // Empties the lists in memory while the row of c stays in the table, so the load has to start
    // from the table. It finds no file for c and deletes the row.
    f.service->setDownloads({}, {});
    awaitSync(f.service->loadDownloads(f.dir.path(), {}));
    EXPECT_TRUE(f.service->downloadFilePaths().isEmpty());
    EXPECT_EQ(f.count(u"download_table"_s), 0);
}

}  // namespace
