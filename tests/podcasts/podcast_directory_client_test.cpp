#include "podcasts/service/podcast_directory_client.h"

#include "podcasts/podcast_fixture.h"
#include "podcasts/service/rss_feed_parser.h"
#include "support/peak_memory.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// A server sending an endless body as fast as it is read: the answer is refused the moment it
// passes its cap, and reading it never costs much more memory than the cap.
TEST(PodcastDirectoryClientTest, AnEndlessBodyCostsNoMoreThanItsCap) {
    LoopbackHttpServer server;
    const QByteArray piece(256 * 1024, ' ');
    server.on(
        "GET", u"/itunes/search"_s,
        LoopbackResponse::streamed([piece](qint64) { return piece; }, 0ms, "application/json"));
    OutsideEndpoints endpoints;
    endpoints.iTunes = server.url(u"/itunes"_s);
    PodcastDirectoryClient client(std::make_shared<QNetworkAccessManager>(),
                                  PodcastSearchProvider::iTunes(), endpoints, 10s);

    ASSERT_TRUE(PeakMemory::resetPeak());
    const qint64 before = PeakMemory::residentBytes();
    const PodcastFailedException failure = failureOf(client.search(u"x"_s, {}, {}, 5));
    const qint64 grown = PeakMemory::peakBytes() - before;

    EXPECT_EQ(failure.kind(), PodcastFailedException::Kind::parse);
    EXPECT_TRUE(failure.message().contains(u"too large"_s)) << failure.message().toStdString();
    // The directory's cap is 4 MiB.
    EXPECT_LT(grown, 4 * 1024 * 1024 + PeakMemory::slackBytes)
        << "grew by " << grown / 1024 << " KiB";
}

// A feed that inflates far beyond its cap fails as too large at once, as an oversized plain
// feed does, not at the time-out.
TEST(PodcastDirectoryClientTest, ACompressedFeedBombIsTooLarge) {
    LoopbackHttpServer server;
    QByteArray bomb = "<rss><channel><title>";
    bomb += QByteArray(64 * 1024 * 1024, 'x');
    bomb = qCompress(bomb, 9).mid(4);  // a zlib stream, as "deflate" sends it
    LoopbackResponse response = LoopbackResponse::xml(bomb);
    response.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
    server.on("GET", u"/feed.xml"_s, response);
    PodcastDirectoryClient client(std::make_shared<QNetworkAccessManager>(),
                                  PodcastSearchProvider::iTunes(), OutsideEndpoints{}, 60s);
    // The feed's cap, whatever it is, lies below what this inflates to.
    ASSERT_LT(RssFeedParser::maxBytes, 64 * 1024 * 1024);
    const PodcastFailedException failure =
        failureOf(client.loadFeed(server.url(u"/feed.xml"_s).toString()));
    EXPECT_EQ(failure.kind(), PodcastFailedException::Kind::parse);
    EXPECT_TRUE(failure.message().endsWith(u"is too large"_s)) << failure.message().toStdString();
}

// The directory's key and signature stay with its origin: a redirect to another server (here
// another port) is not followed, one within the origin is.
TEST(PodcastDirectoryClientTest, CredentialsNeverFollowARedirectToAnotherOrigin) {
    LoopbackHttpServer directory;
    LoopbackHttpServer elsewhere;
    const QByteArray answer = R"({"status":"true","feeds":[],"count":0})";
    elsewhere.on("GET", u"/pi/search/byterm"_s, LoopbackResponse::json(answer));
    OutsideEndpoints endpoints;
    endpoints.podcastIndex = directory.url(u"/pi"_s);
    PodcastDirectoryClient client(std::make_shared<QNetworkAccessManager>(),
                                  PodcastSearchProvider::podcastIndex(u"key"_s, u"secret"_s),
                                  endpoints, 10s);

    for (const int status : {302, 307, 308}) {
        SCOPED_TRACE(status);
        directory.on("GET", u"/pi/search/byterm"_s,
                     LoopbackResponse::redirect(elsewhere.url(u"/pi/search/byterm?q=x"_s), status));
        const PodcastFailedException failure = failureOf(client.search(u"x"_s, {}, {}, 5));
        // The same host on another port: the message names the port, not "another server".
        const QString target = u"another port, 127.0.0.1:%1"_s.arg(elsewhere.url(u"/"_s).port());
        EXPECT_TRUE(failure.message().contains(target)) << failure.message().toStdString();
        for (const LoopbackRequest& request : elsewhere.requests()) {
            for (const QByteArray name : {"X-Auth-Key", "X-Auth-Date", "Authorization"})
                EXPECT_FALSE(request.hasHeader(name))
                    << name.constData() << " reached another server";
        }
    }

    // Within the origin, also by a relative address, the credentials go along.
    directory.on("GET", u"/pi/categories/list"_s,
                 LoopbackResponse::redirect(QUrl(u"/pi/v2/categories/list"_s)));
    directory.on("GET", u"/pi/v2/categories/list"_s,
                 LoopbackResponse::json(R"({"status":"true","feeds":[{"id":1,"name":"Arts"}]})"));
    EXPECT_EQ(awaitSync(client.genreNames()), QStringList{u"Arts"_s});
    const QList<LoopbackRequest> moved = directory.requestsTo(u"/pi/v2/categories/list"_s);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().header("X-Auth-Key"), "key");
}

// A feed moved by a redirect: its relative addresses are relative to where it was found.
TEST(PodcastDirectoryClientTest, AFeedsRelativeAddressesResolveAgainstItsFinalAddress) {
    LoopbackHttpServer server;
    server.on("GET", u"/old/rss"_s, LoopbackResponse::redirect(QUrl(u"/shows/new/feed.xml"_s)));
    server.on("GET", u"/shows/new/feed.xml"_s, LoopbackResponse::xml(R"(<rss
 xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd"><channel><title>T</title>
<itunes:image href="/cover.png"/><item><title>E</title><enclosure url="ep1.mp3"/></item>
</channel></rss>)"));
    PodcastDirectoryClient client(std::make_shared<QNetworkAccessManager>(),
                                  PodcastSearchProvider::iTunes(), OutsideEndpoints(), 10s);
    const QString feedUrl = server.url(u"/old/rss"_s).toString();
    const LoadedFeed loaded = awaitSync(client.loadFeed(feedUrl));
    EXPECT_EQ(loaded.feed.url, feedUrl);
    EXPECT_EQ(loaded.feed.image, server.url(u"/cover.png"_s).toString());
    ASSERT_EQ(loaded.episodes.size(), 1);
    EXPECT_EQ(loaded.episodes[0].contentUrl, server.url(u"/shows/new/ep1.mp3"_s).toString());
}

// Names in the directories' answers are decoded once where they enter; addresses are not.
TEST(PodcastDirectoryClientTest, DirectoryNamesEnterDecoded) {
    const PodcastSearchResult iTunes = PodcastDirectoryClient::readITunesAnswer(R"({"results":[
{"collectionName":"C++ <templates> &amp; Tom & Jerry","trackName":"Tom &amp;amp; Jerry",
 "artistName":"A &#38; B","feedUrl":"https://f.test/?a=1&amp;b=2","primaryGenreName":"Kids &amp; Family",
 "genres":["Kids &amp; Family"]}]})");
    ASSERT_EQ(iTunes.items.size(), 1);
    EXPECT_EQ(iTunes.items[0].collectionName, u"C++ <templates> & Tom & Jerry"_s);
    EXPECT_EQ(iTunes.items[0].trackName, u"Tom &amp; Jerry"_s);
    EXPECT_EQ(iTunes.items[0].artistName, u"A & B"_s);
    EXPECT_EQ(iTunes.items[0].feedUrl, u"https://f.test/?a=1&amp;b=2"_s);
    EXPECT_EQ(iTunes.items[0].primaryGenreName, u"Kids & Family"_s);
    EXPECT_EQ(iTunes.items[0].genres, QStringList{u"Kids & Family"_s});

    const PodcastSearchResult index = PodcastDirectoryClient::readPodcastIndexAnswer(
        R"({"status":"true","feeds":[{"title":"Harbour &lt;live&gt;","author":"Crew &amp; Co",
"url":"https://f.test/rss","categories":{"1":"Health &amp; Fitness"}}]})");
    ASSERT_EQ(index.items.size(), 1);
    EXPECT_EQ(index.items[0].collectionName, u"Harbour <live>"_s);
    EXPECT_EQ(index.items[0].artistName, u"Crew & Co"_s);
    EXPECT_EQ(index.items[0].primaryGenreName, u"Health & Fitness"_s);
}
