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
    PodcastDirectoryEndpoints endpoints;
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
                                  PodcastSearchProvider::iTunes(), PodcastDirectoryEndpoints{},
                                  60s);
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
    PodcastDirectoryEndpoints endpoints;
    endpoints.podcastIndex = directory.url(u"/pi"_s);
    PodcastDirectoryClient client(std::make_shared<QNetworkAccessManager>(),
                                  PodcastSearchProvider::podcastIndex(u"key"_s, u"secret"_s),
                                  endpoints, 10s);

    for (const int status : {302, 307, 308}) {
        SCOPED_TRACE(status);
        directory.on("GET", u"/pi/search/byterm"_s,
                     LoopbackResponse::redirect(elsewhere.url(u"/pi/search/byterm?q=x"_s), status));
        const PodcastFailedException failure = failureOf(client.search(u"x"_s, {}, {}, 5));
        EXPECT_TRUE(failure.message().contains(u"another server"_s))
            << failure.message().toStdString();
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
