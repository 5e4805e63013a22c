/*
 * Sends real HTTP requests to a loopback server through OutsideRequest::send and checks the
 * Answer: its status, body and failure(), and the wording of problem(). Two kinds of time meet
 * here. The traffic runs in real time, while the request's time-outs follow a manual clock that
 * moves only when a test advances it. A time-out test therefore waits until the traffic has
 * reached a known point, and only then moves the clock.
 */
#include "platform/outside_request.h"

#include "platform/async.h"
#include "platform/clock.h"
#include "support/loopback_http_server.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Failure = OutsideRequest::Failure;
using Timeout = OutsideRequest::Timeout;

class OutsideRequestTest : public ::testing::Test {
protected:
    // Declared before its registration, so that it is destroyed after it and the registered clock
    // never dangles.
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    LoopbackHttpServer server;
    QNetworkAccessManager network;

    // Blocks until the answer is there. It suits requests that end by themselves; one that needs
    // the clock moved midway is started with startFuture and collected with wait().
    OutsideRequest::Answer send(OutsideRequest request) {
        return awaitSync(OutsideRequest::send(network, std::move(request)));
    }
    // Wraps the future in a task that awaitSync can run. The future is passed as a parameter, not
    // captured, so the coroutine's own frame holds it while it is suspended.
    static OutsideRequest::Answer wait(Future<OutsideRequest::Answer> answer) {
        return awaitSync(
            [](Future<OutsideRequest::Answer> f) -> QCoro::Task<OutsideRequest::Answer> {
                co_return co_await f;
            }(answer));
    }
    // Sets the address only; each test changes just the settings it is about.
    OutsideRequest get(const QString& path) {
        OutsideRequest request;
        request.url = server.url(path);
        return request;
    }
};

// A status is the server's answer, never a failed transfer; problem() words it for the clients
// that need a 200, with the address but not its query.
TEST_F(OutsideRequestTest, StatusesAreAnswersThatProblemReports) {
    for (const int status : {200, 204, 404, 500}) {
        SCOPED_TRACE(status);
        server.on("GET", u"/s"_s, LoopbackResponse::withStatus(status, "body"));
        const auto answer = send(get(u"/s?key=secret"_s));
        EXPECT_EQ(answer.status, status);
        EXPECT_EQ(answer.failure(), Failure::none);
        // A 204 has no body, so the checks on body and problem are left to the other statuses.
        if (status == 204) continue;
        EXPECT_EQ(answer.body, "body");
        const auto problem = answer.problem();
        if (status == 200) {
            EXPECT_FALSE(problem);
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->failure, Failure::httpStatus);
        EXPECT_EQ(problem->status, status);
        // The expected address is built from /s alone, though /s?key=secret was requested, so a
        // leaked query fails the comparison.
        EXPECT_EQ(problem->text, u"Request to "_s + server.url(u"/s"_s).toString() +
                                     u" failed with status "_s + QString::number(status))
            << problem->text.toStdString();
    }
}

// No server, a body cut short: failures of the transfer, worded without the query.
TEST_F(OutsideRequestTest, ATransferThatBreaksIsANetworkFailure) {
    QUrl closed;
    {
        // The server dies at the end of this block, which leaves an address where nothing listens
        // any more.
        LoopbackHttpServer gone;
        closed = gone.url(u"/x?key=secret"_s);
    }
    OutsideRequest refused;
    refused.url = closed;
    const auto noServer = send(refused);
    // Zero stands for no status at all, as no answer ever began.
    EXPECT_EQ(noServer.status, 0);
    EXPECT_EQ(noServer.failure(), Failure::network);
    ASSERT_TRUE(noServer.problem());
    EXPECT_FALSE(noServer.problem()->text.contains(u"secret"_s));

    LoopbackResponse cut = LoopbackResponse::bytes(QByteArray(1000, 'x'), "text/plain");
    cut.truncateAfter = 100;
    server.on("GET", u"/cut"_s, cut);
    const auto shortBody = send(get(u"/cut"_s));
    // The status line arrived before the break, so a status of 200 alone does not mean success;
    // failure() has to be asked too.
    EXPECT_EQ(shortBody.status, 200);
    EXPECT_TRUE(shortBody.failure() == Failure::network || shortBody.failure() == Failure::cutShort)
        << int(shortBody.failure());
    EXPECT_TRUE(shortBody.problem());
}

// The clock's time-outs abort the request and say which ran out; the stall time-out restarts
// with every piece of the body.
TEST_F(OutsideRequestTest, TimeOutsOnTheClockEndTheRequest) {
    server.on("GET", u"/silent"_s, LoopbackResponse::stallForever());
    for (const Timeout which : {Timeout::connect, Timeout::stall, Timeout::deadline}) {
        SCOPED_TRACE(int(which));
        // The conditional below yields one of three members as an lvalue, so each round gives 5 s
        // to the time-out under test and leaves the other two at their defaults.
        OutsideRequest request = get(u"/silent"_s);
        (which == Timeout::connect ? request.connectTimeout
         : which == Timeout::stall ? request.stallTimeout
                                   : request.deadline) = 5s;
        auto answer = startFuture(OutsideRequest::send(network, std::move(request)));
        // The clock may move only once the request is under way. The connect time-out also has to
        // fire from here, although the server already has the request.
        ASSERT_TRUE(server.waitForRequests(1));
        // Without this the next round's wait for one request would be met by the old one.
        server.clearRequests();
        // Four of the five seconds pass and nothing may end; settle() gives a premature time-out
        // the chance to show. The next second reaches the limit exactly.
        clock.advance(4s);
        settle();
        EXPECT_FALSE(answer.isCompleted());
        clock.advance(1s);
        const auto ended = wait(answer);
        EXPECT_EQ(ended.timeout, which);
        EXPECT_EQ(ended.failure(), Failure::timedOut);
        ASSERT_TRUE(ended.problem());
        EXPECT_TRUE(ended.problem()->text.startsWith(u"No answer from"_s));
    }

    // A body that keeps coming never stalls, however long it takes in all.
    auto sent = std::make_shared<std::atomic<int>>(0);
    server.on("GET", u"/slow"_s,
              LoopbackResponse::streamed(
                  [sent](qint64) -> std::optional<QByteArray> {
                      // Calls one to six each send "piece" and the seventh ends the body, 30 bytes
                      // in all.
                      if (++*sent > 6) return std::nullopt;
                      return QByteArray("piece");
                  },
                  20ms));
    OutsideRequest slow = get(u"/slow"_s);
    slow.stallTimeout = 5s;
    // What this side has read, not what the server has sent: on a loaded machine a piece can
    // still be on its way.
    qint64 received = 0;
    // Holds a reference to `received`, which must stay alive until the answer has been collected.
    slow.onProgress = [&received](qint64 bytes, qint64) { received = bytes; };
    auto answer = startFuture(OutsideRequest::send(network, std::move(slow)));
    // Up to five rounds move the clock 15 s in total, three times the limit, but only 3 s at a
    // time. If a piece did not restart the stall time-out, the second round would bring it to 6 s
    // and end the request.
    for (int i = 0; i < 5 && !answer.isCompleted(); ++i) {
        const qint64 before = received;
        // Completion ends the wait as well, since no further piece would come after it.
        ASSERT_TRUE(waitUntil([&] { return received > before || answer.isCompleted(); }));
        // Lets the arrival of the piece be dealt with before the clock moves on.
        settle();
        clock.advance(3s);
    }
    const auto whole = wait(answer);
    EXPECT_EQ(whole.timeout, Timeout::none);
    EXPECT_EQ(whole.body, QByteArray("piece").repeated(6));
}

// Credentials stay with their origin: another origin is refused and never asked, the same one is
// followed; without the rule a redirect is the answer.
TEST_F(OutsideRequestTest, RedirectsFollowTheRequestsRule) {
    LoopbackHttpServer elsewhere;
    elsewhere.on("GET", u"/x"_s, LoopbackResponse::text("elsewhere"));
    server.on("GET", u"/away"_s, LoopbackResponse::redirect(elsewhere.url(u"/x"_s)));
    // A relative target, which has to be resolved against the address of the request.
    server.on("GET", u"/near"_s, LoopbackResponse::redirect(QUrl(u"/here"_s)));
    server.on("GET", u"/here"_s, LoopbackResponse::text("here"));

    OutsideRequest away = get(u"/away"_s);
    // An origin includes the port, so a second server on the same machine is already a foreign
    // one.
    away.redirects = OutsideRequest::Redirects::sameOrigin;
    away.headers = {{"Authorization", "Token secret"}};
    const auto refused = send(away);
    EXPECT_EQ(refused.failure(), Failure::redirectRefused);
    ASSERT_TRUE(refused.refusedTarget);
    EXPECT_EQ(*refused.refusedTarget, elsewhere.url(u"/x"_s));
    ASSERT_TRUE(refused.problem());
    EXPECT_EQ(refused.problem()->failure, Failure::redirectRefused);
    // Not even a request without the header may go out: the target is judged before it is
    // contacted.
    EXPECT_EQ(elsewhere.requestCount(), 0);

    OutsideRequest near = get(u"/near"_s);
    near.redirects = OutsideRequest::Redirects::sameOrigin;
    const auto followed = send(near);
    EXPECT_EQ(followed.body, "here");
    // After a followed redirect the answer carries the final address, not the one asked for.
    EXPECT_EQ(followed.url, server.url(u"/here"_s));

    OutsideRequest manual = get(u"/away"_s);
    manual.redirects = OutsideRequest::Redirects::none;
    const auto redirect = send(manual);
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.header("location"), elsewhere.url(u"/x"_s).toEncoded());
    EXPECT_EQ(elsewhere.requestCount(), 0);
}

// A body past the cap ends the transfer, announced or not; a sink takes a 200's body whole
// instead, uncapped, and nothing of an error page.
TEST_F(OutsideRequestTest, TheCapBoundsTheBodyAndASinkTakesIt) {
    const QByteArray big(64 * 1024, 'b');
    server.on("GET", u"/big"_s, LoopbackResponse::bytes(big, "application/octet-stream"));
    // This body never ends by itself, so nothing but the cap can finish the transfer.
    LoopbackResponse endless = LoopbackResponse::streamed(
        [](qint64) -> std::optional<QByteArray> { return QByteArray(4096, 'e'); }, 0ms);
    server.on("GET", u"/endless"_s, endless);
    for (const QString& path : {u"/big"_s, u"/endless"_s}) {
        SCOPED_TRACE(path.toStdString());
        OutsideRequest capped = get(path);
        capped.maxBodyBytes = 1000;
        const auto answer = send(capped);
        EXPECT_EQ(answer.failure(), Failure::tooLarge);
        // What was read before the cap was passed is dropped, so a caller never gets a partial
        // body.
        EXPECT_TRUE(answer.body.isEmpty());
        ASSERT_TRUE(answer.problem());
        EXPECT_TRUE(answer.problem()->text.endsWith(u"is too large"_s));
    }

    server.on("GET", u"/missing"_s, LoopbackResponse::withStatus(404, "not here"));
    for (const QString& path : {u"/big"_s, u"/missing"_s}) {
        SCOPED_TRACE(path.toStdString());
        QByteArray kept;
        qint64 progress = 0;
        OutsideRequest streamed = get(path);
        // The same cap that ended /big above; with a sink all 65536 bytes must come through.
        streamed.maxBodyBytes = 1000;
        streamed.sink = [&kept](const QByteArray& piece) {
            kept += piece;
            return true;
        };
        streamed.onProgress = [&progress](qint64 received, qint64) { progress = received; };
        const auto answer = send(streamed);
        EXPECT_EQ(answer.failure(), Failure::none);
        EXPECT_EQ(kept, path == u"/big"_s ? big : QByteArray());
        EXPECT_EQ(progress, kept.size());
        // The error page's 8 bytes, "not here", count as received, yet they reach neither the sink
        // nor the progress callback.
        EXPECT_EQ(answer.receivedBytes, path == u"/big"_s ? big.size() : 8);
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), "identity");
    }

    OutsideRequest refusing = get(u"/big"_s);
    // Returning false from the sink stops the transfer and is reported as a failure of its own.
    refusing.sink = [](const QByteArray&) { return false; };
    EXPECT_EQ(send(refusing).failure(), Failure::sinkRefused);
}

// A POST carries its body and headers; the manager going away ends the request as gone, not
// never.
TEST_F(OutsideRequestTest, PostsAndEndsWhenItsManagerGoes) {
    server.on("POST", u"/p"_s, LoopbackResponse::json("{}"));
    OutsideRequest post = get(u"/p"_s);
    // Setting a body is what turns the request into a POST; get() only filled in the address.
    post.postBody = "a=1";
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    EXPECT_EQ(send(post).status, 200);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().body, "a=1");
    EXPECT_EQ(server.requests().first().header("Content-Type"),
              "application/x-www-form-urlencoded");

    server.on("GET", u"/silent"_s, LoopbackResponse::stallForever());
    auto doomed = std::make_unique<QNetworkAccessManager>();
    OutsideRequest request = get(u"/silent"_s);
    auto answer = startFuture(OutsideRequest::send(*doomed, std::move(request)));
    // Two, because the POST above is still counted.
    ASSERT_TRUE(server.waitForRequests(2));
    // The request is in flight and the manual clock stands still, so only the loss of the manager
    // can end it. Were that not reported, wait() would never return.
    doomed.reset();
    const auto ended = wait(answer);
    EXPECT_EQ(ended.failure(), Failure::gone);
}

}  // namespace
