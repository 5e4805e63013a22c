/*
 * Runs LoopbackHttpServer against real clients on 127.0.0.1. Most tests register an answer with
 * on(), send a request through the fixture's get(), which blocks in awaitSync until the reply is
 * finished, and then compare the reply with what the server recorded. A chunked upload and a
 * stream read only up to a given size go over a plain QTcpSocket instead of QNetworkAccessManager.
 * Handlers run on a thread other than the test's, so what they write for the test to read is
 * atomic.
 */
#include "support/loopback_http_server.h"

#include "platform/async.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <qcoro/qcoronetworkreply.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// What is left of a finished reply. The status stays 0 when no HTTP answer came at all, which the
// dropped connection test relies on.
struct Fetched {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QNetworkReply* reply = nullptr;  // for headers; deleted with the manager

    // Reads through the reply, so it needs a result that fetch filled in and a manager that is
    // still alive.
    QByteArray header(const QByteArray& name) const { return reply->rawHeader(name); }
};

// The request, method and body are taken by value because the coroutine suspends and must not
// depend on the caller's temporaries. The manager is only referenced and has to outlive the task.
QCoro::Task<Fetched> fetch(QNetworkAccessManager& manager, QNetworkRequest request,
                           QByteArray method = "GET", QByteArray body = {}) {
    QNetworkReply* reply =
        method == "HEAD" ? manager.head(request) : manager.sendCustomRequest(request, method, body);
    // Suspends until the reply has finished, so status, body and error are final when they are
    // read below.
    co_await reply;
    Fetched result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A failed reply may already be closed, and reading from a closed device only gives a warning;
    // the body then stays empty.
    if (reply->isOpen()) result.body = reply->readAll();
    result.error = reply->error();
    result.reply = reply;
    co_return result;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The array may
// start uninitialized because the loop sets each byte.
QByteArray randomBytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (qint64 i = 0; i < size; ++i) bytes[i] = char(random.generate() & 0xff);
    return bytes;
}

// Gives each test its own server, with no routes or recorded requests from another. Members are
// destroyed in reverse order, so the manager and its replies go before the server they talk to.
class LoopbackHttpServerTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    QNetworkAccessManager manager;

    Fetched get(const QString& target, QList<std::pair<QByteArray, QByteArray>> headers = {},
                QByteArray method = "GET", QByteArray body = {}) {
        QNetworkRequest request(server.url(target));
        for (const auto& [name, value] : headers) request.setRawHeader(name, value);
        // Blocks the test but not its event loop, which the delayed answer test checks.
        return awaitSync(fetch(manager, request, method, body));
    }
};

TEST_F(LoopbackHttpServerTest, AnswersOnLoopbackAndRecordsTheRequest) {
    EXPECT_EQ(server.baseUrl().host(), u"127.0.0.1"_s);
    EXPECT_GT(server.port(), 0);
    server.on("POST", u"/api/items"_s,
              LoopbackResponse::json(R"({"id":7})", 201).withHeader("X-Trace", "abc"));

    const Fetched result =
        get(u"/api/items?lang=en&q=a%20b"_s, {{"X-Api-Key", "secret"}}, "POST", "name=first");

    EXPECT_EQ(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.status, 201);
    EXPECT_EQ(result.body, R"({"id":7})");
    EXPECT_EQ(result.header("Content-Type"), "application/json");
    EXPECT_EQ(result.header("X-Trace"), "abc");
    const QList<LoopbackRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    // The target keeps the escapes as sent, "a%20b", while queryItems() below gives the decoded "a
    // b".
    EXPECT_EQ(requests[0].target, u"/api/items?lang=en&q=a%20b"_s);
    EXPECT_EQ(requests[0].path(), u"/api/items"_s);
    EXPECT_EQ(requests[0].queryItems().queryItemValue(u"q"_s), u"a b"_s);
    // Sent as X-Api-Key and looked up in lower case, so the lookup must ignore case.
    EXPECT_EQ(requests[0].header("x-api-key"), "secret");
    EXPECT_EQ(requests[0].body, "name=first");
}

TEST_F(LoopbackHttpServerTest, RoutesByMethodPathAndQuery) {
    // The general route is registered first, so a search that took the first match would wrongly
    // answer q=exact with "any query".
    server.on("GET", u"/search"_s, LoopbackResponse::text("any query"));
    server.on("GET", u"/search?q=exact"_s, LoopbackResponse::text("exact query"));
    std::atomic<int> calls = 0;
    server.on("GET", u"/echo"_s, [&calls](const LoopbackRequest& request) {
        ++calls;
        return LoopbackResponse::text(request.queryItems().queryItemValue(u"say"_s).toUtf8());
    });

    EXPECT_EQ(get(u"/search?q=exact"_s).body, "exact query");
    EXPECT_EQ(get(u"/search?q=other"_s).body, "any query");
    EXPECT_EQ(get(u"/search"_s).body, "any query");
    EXPECT_EQ(get(u"/echo?say=hello"_s).body, "hello");
    EXPECT_EQ(calls, 1);

    // The path is known but only for GET, so the method alone makes this a 404.
    const Fetched wrongMethod = get(u"/search"_s, {}, "DELETE");
    EXPECT_EQ(wrongMethod.status, 404);
    const Fetched unknown = get(u"/nowhere"_s);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.error, QNetworkReply::ContentNotFoundError);

    server.setFallback([](const LoopbackRequest&) { return LoopbackResponse::withStatus(503); });
    EXPECT_EQ(get(u"/nowhere"_s).status, 503);
    // Three searches, one echo, the DELETE and two calls to /nowhere make seven: requests that
    // match no route are recorded too.
    EXPECT_EQ(server.requests().size(), 7);
}

TEST_F(LoopbackHttpServerTest, ADelayedAnswerLeavesTheEventLoopRunning) {
    server.on("GET", u"/slow"_s, LoopbackResponse::text("late").after(300ms));
    bool replied = false;
    bool tickedBeforeReply = false;
    // Not a wait: a timer due long before the answer shows whether the loop ran meanwhile.
    QTimer::singleShot(20ms, [&] { tickedBeforeReply = !replied; });

    // The flag is set inside the lambda, right after the reply. Had get() blocked the event loop,
    // the 20 ms timer could not have fired before that, and tickedBeforeReply would stay false.
    const Fetched result = [&] {
        Fetched fetched = get(u"/slow"_s);
        replied = true;
        return fetched;
    }();

    EXPECT_EQ(result.body, "late");
    EXPECT_TRUE(tickedBeforeReply);
}

TEST_F(LoopbackHttpServerTest, ADroppedConnectionIsANetworkError) {
    server.on("GET", u"/gone"_s, LoopbackResponse::dropConnection());
    const Fetched result = get(u"/gone"_s);
    EXPECT_EQ(result.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.body.isEmpty());
    // QNetworkAccessManager may resend once after a drop before it gives up.
    EXPECT_GE(server.requestsTo(u"/gone"_s).size(), 1);
}

TEST_F(LoopbackHttpServerTest, AStalledAnswerRunsIntoTheClientsTimeout) {
    server.on("GET", u"/stall"_s, LoopbackResponse::stallForever());
    QNetworkRequest request(server.url(u"/stall"_s));
    // The answer never comes, so this 200 ms limit is what ends the wait. The request is built by
    // hand because get() takes no timeout.
    request.setTransferTimeout(200);
    const Fetched result = awaitSync(fetch(manager, request));
    EXPECT_EQ(result.error, QNetworkReply::OperationCanceledError);
}

TEST_F(LoopbackHttpServerTest, ACutBodyIsAnErrorAfterThePartThatCame) {
    server.on("GET", u"/cut"_s, [] {
        LoopbackResponse response = LoopbackResponse::bytes(QByteArray(10000, 'x'), "audio/mpeg");
        // The body is 10000 bytes but sending stops after 4000, so the client already has its 200
        // when the connection fails it.
        response.truncateAfter = 4000;
        return response;
    }());
    const Fetched result = get(u"/cut"_s);
    EXPECT_EQ(result.status, 200);
    EXPECT_NE(result.error, QNetworkReply::NoError);
    // An upper bound, not an exact size: how much of the sent part the client still hands out
    // after the error is not fixed.
    EXPECT_LE(result.body.size(), 4000);
}

TEST_F(LoopbackHttpServerTest, ServesALargeBodyWithHeadAndRanges) {
    const QByteArray body = randomBytes(4 * 1024 * 1024);
    server.on("GET", u"/song.mp3"_s, LoopbackResponse::bytes(body, "audio/mpeg"));

    const Fetched whole = get(u"/song.mp3"_s);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.header("Accept-Ranges"), "bytes");
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of random bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(whole.body == body);

    // Only GET was registered; the server answers HEAD from the same route, with the full length
    // and no body.
    const Fetched head = get(u"/song.mp3"_s, {}, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), QByteArray::number(body.size()));
    EXPECT_TRUE(head.body.isEmpty());

    // Both ends of a byte range are included: 1000000 to 1000099 is 100 bytes, hence mid(1000000,
    // 100).
    const Fetched middle = get(u"/song.mp3"_s, {{"Range", "bytes=1000000-1000099"}});
    EXPECT_EQ(middle.status, 206);
    EXPECT_EQ(middle.header("Content-Range"), "bytes 1000000-1000099/4194304");
    EXPECT_TRUE(middle.body == body.mid(1000000, 100));

    // The body has 4194304 bytes, so an open range from 4194300 leaves the last 4.
    const Fetched open = get(u"/song.mp3"_s, {{"Range", "bytes=4194300-"}});
    EXPECT_EQ(open.status, 206);
    EXPECT_TRUE(open.body == body.right(4));

    // Without a start the number counts from the end: the last 10 bytes, not the bytes up to
    // offset 10.
    const Fetched suffix = get(u"/song.mp3"_s, {{"Range", "bytes=-10"}});
    EXPECT_EQ(suffix.status, 206);
    EXPECT_TRUE(suffix.body == body.right(10));

    const Fetched beyond = get(u"/song.mp3"_s, {{"Range", "bytes=5000000-"}});
    EXPECT_EQ(beyond.status, 416);
    EXPECT_EQ(beyond.header("Content-Range"), "bytes */4194304");
}

TEST_F(LoopbackHttpServerTest, ChunkedPacedAndStreamedBodies) {
    const QByteArray body = randomBytes(50000);
    LoopbackResponse chunked = LoopbackResponse::bytes(body, "application/octet-stream");
    chunked.chunked = true;
    // The body is no multiple of the piece size: 50000 is seven pieces of 7000 and a last one of
    // 1000.
    chunked.inPieces(7000, 5ms);
    server.on("GET", u"/chunked"_s, chunked);
    const Fetched chunkedResult = get(u"/chunked"_s);
    EXPECT_EQ(chunkedResult.error, QNetworkReply::NoError);
    EXPECT_TRUE(chunkedResult.body == body);

    server.on("GET", u"/live"_s,
              LoopbackResponse::streamed(
                  [](qint64 sent) -> std::optional<QByteArray> {
                      // `sent` is the number of bytes streamed so far: 0, 3, 6, 9 and 12 each give
                      // another "abc", and at 15 the empty optional ends the body.
                      if (sent >= 5 * 3) return std::nullopt;
                      return QByteArray("abc");
                  },
                  2ms, "audio/mpeg"));
    const Fetched live = get(u"/live"_s);
    EXPECT_EQ(live.error, QNetworkReply::NoError);
    EXPECT_EQ(live.body, "abcabcabcabcabc");
}

TEST_F(LoopbackHttpServerTest, HandlersRunOffTheTestThreadAndAChunkedUploadIsDecoded) {
    std::atomic<bool> onServerThread = false;
    QThread* testThread = QThread::currentThread();
    server.on("PUT", u"/upload"_s, [&](const LoopbackRequest& request) {
        onServerThread = QThread::currentThread() != testThread;
        return LoopbackResponse::text(request.body);
    });

    // QNetworkAccessManager sends a sized body, so speak chunked by hand.
    QTcpSocket socket;
    socket.connectToHost(server.baseUrl().host(), server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Two chunks, "hello" (5) and " world" (6), then the closing empty one. The second carries an
    // extension after its size, which the decoder has to skip.
    socket.write(
        "PUT /upload HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n");
    QByteArray answer;
    // Ends when the server closes the connection or after 5 s without data.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000)) {
        answer += socket.readAll();
    }
    // Bytes that arrived together with the close are still buffered when the loop sees the state
    // change, so they are fetched here.
    answer += socket.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.constData();
    EXPECT_TRUE(answer.endsWith("\r\n\r\nhello world")) << answer.constData();
    EXPECT_TRUE(onServerThread);
    // value(0) gives a default request when nothing was recorded, so the check fails instead of
    // indexing an empty list.
    EXPECT_EQ(server.requests().value(0).body, "hello world");
}

// Reads from a raw connection until `enough` bytes of body came (or 5 s passed).
QByteArray readRaw(const LoopbackHttpServer& server, const QByteArray& request, qint64 enough,
                   QByteArray* head) {
    QTcpSocket socket;
    socket.connectToHost(server.baseUrl().host(), server.port());
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request);
    QByteArray all;
    while (socket.waitForReadyRead(5000)) {
        all += socket.readAll();
        const qsizetype end = all.indexOf("\r\n\r\n");
        // The 4 is the length of the blank line's "\r\n\r\n"; what follows it is body. Before the
        // headers are complete, the loop just reads on.
        if (end >= 0 && all.size() - end - 4 >= enough) break;
    }
    const qsizetype end = all.indexOf("\r\n\r\n");
    *head = all.left(end);
    // A read may bring more than was asked for, so the body is cut to `enough` and callers can
    // compare it exactly.
    return all.mid(end + 4, enough);
}

TEST_F(LoopbackHttpServerTest, AnIcyStationInterleavesTitlesWhenAsked) {
    QByteArray audio;
    // The values run 0 to 250 and then 0 to 48, so a lost or shifted byte shows up in the
    // comparison.
    for (int i = 0; i < 300; ++i) audio += char(i % 251);
    server.on("GET", u"/live"_s, [audio](const LoopbackRequest& request) {
        return LoopbackResponse::icyStream(
                   request, audio, [](int n) { return u"Song %1"_s.arg(n); }, 1000, 700, 1ms)
            .withHeader("icy-name", "Loop FM");
    });
    // The audio the client should see at offset `from` when the 300 bytes repeat: offset 1000
    // falls on byte 100 of the loop.
    auto looped = [&](qint64 from, qint64 size) {
        QByteArray bytes;
        for (qint64 i = 0; i < size; ++i) bytes += audio[(from + i) % audio.size()];
        return bytes;
    };

    QByteArray head;
    const QByteArray block0 = LoopbackResponse::icyMetadataBlock(u"Song 0"_s);
    const QByteArray block1 = LoopbackResponse::icyMetadataBlock(u"Song 1"_s);
    const QByteArray withTitles =
        readRaw(server, "GET /live HTTP/1.1\r\nHost: x\r\nIcy-MetaData: 1\r\n\r\n",
                2000 + block0.size() + block1.size(), &head);
    EXPECT_TRUE(head.contains("\r\nicy-metaint: 1000")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nicy-name: Loop FM"));
    EXPECT_EQ(block0.size(), 1 + 32);  // "StreamTitle='Song 0';" is 21 bytes: two blocks of 16
    EXPECT_EQ(block0[0], char(2));
    // A title block follows every 1000 bytes of audio, and the audio goes on where it stopped, not
    // counting the block. The pieces of 700 do not line up with that interval, so blocks must land
    // correctly inside a piece.
    EXPECT_EQ(withTitles, looped(0, 1000) + block0 + looped(1000, 1000) + block1);

    // Without the Icy-MetaData header the client could not tell titles from sound, so the stream
    // must be audio alone.
    const QByteArray plain = readRaw(server, "GET /live HTTP/1.1\r\nHost: x\r\n\r\n", 2000, &head);
    EXPECT_FALSE(head.contains("icy-metaint"));
    EXPECT_EQ(plain, looped(0, 2000));
    // No title is a block of length zero: just the length byte.
    EXPECT_EQ(LoopbackResponse::icyMetadataBlock({}), QByteArray(1, '\0'));
}

TEST_F(LoopbackHttpServerTest, WaitsForRequestsThatOtherCodeSends) {
    server.on("GET", u"/ping"_s, LoopbackResponse::text("pong"));
    // get() only starts the request and nothing awaits the reply. The target lacks its leading
    // slash, yet it must reach the route "/ping".
    QNetworkReply* reply = manager.get(QNetworkRequest(server.url(u"ping"_s)));
    EXPECT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requestsTo(u"/ping"_s).size(), 1);
    server.clearRequests();
    EXPECT_EQ(server.requestCount(), 0);
    reply->deleteLater();
}

}  // namespace
