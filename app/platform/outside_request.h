#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class Clock;
class QNetworkAccessManager;

// One request to an outside service, and everything every client needs around it: the
// redirect rule, the time-outs, the body read under its cap (or streamed to a sink) and an
// answer that says what went wrong. Fill the fields, then `send`; each client words the
// failures as its own exceptions, most of them through `problem()`.
struct OutsideRequest {
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using Millis = std::chrono::milliseconds;

    enum class Redirects {
        // Followed, never from https to http.
        noLessSafe,
        // Followed within the request's own origin only (OriginRedirectGuard): a request that
        // carries credentials in a header or its body.
        sameOrigin,
        // Not followed: the redirect is the answer.
        none,
    };
    enum class Timeout { none, connect, stall, deadline };
    // How a transfer ended short of a whole answer; an HTTP status is not among them.
    enum class Failure {
        none,
        gone,             // the reply was destroyed with its manager before it finished
        redirectRefused,  // sent on to another origin under Redirects::sameOrigin
        tooLarge,         // the body passed maxBodyBytes
        sinkRefused,      // the sink took no more
        timedOut,         // a time-out of ours, Qt's transfer time-out or a cancel (an abort)
        network,          // refused, unknown host, reset, TLS, too many redirects
        cutShort,         // fewer body bytes than the Content-Length announced
        httpStatus,       // problem() only: a status other than 200
    };

    struct Answer {
        // 0 when no HTTP answer came.
        int status = 0;
        // The body under the cap, inflated; empty when streamed to a sink.
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        // Qt's text: it names the whole address, query and all.
        QString errorString;
        QUrl requestUrl;
        // Where the answer came from, after redirects.
        QUrl url;
        QList<QNetworkReply::RawHeaderPair> headers;
        std::optional<qint64> contentLength;
        // Body bytes as they came over the wire.
        qint64 receivedBytes = 0;
        std::optional<QUrl> refusedTarget;
        Timeout timeout = Timeout::none;
        bool tooLarge = false;
        bool sinkRefused = false;
        bool gone = false;

        Failure failure() const;
        // The first header of that name (case-insensitive), or a null QByteArray.
        QByteArray header(const QByteArray& name) const;
        // The request's address without user info or query, which may hold keys.
        QString where() const;

        struct Problem {
            Failure failure = Failure::none;
            int status = 0;
            QString text;
        };
        // For a request that must answer 200: what went wrong, worded the clients' common way
        // ("Request to <where> failed with status 404"), or none for a whole 200 answer.
        std::optional<Problem> problem() const;
    };

    QUrl url;
    // POST with this body; GET without.
    std::optional<QByteArray> postBody;
    // Sent as given, User-Agent and credentials included.
    Headers headers;
    Redirects redirects = Redirects::noLessSafe;
    std::optional<int> maxRedirects;
    // Qt's own, in real time: the reply fails as cancelled after this long without progress.
    // Without it the manager's applies.
    std::optional<Millis> transferTimeout;
    // On the clock (Clock::instance() when null), each aborting the reply: until the headers
    // come, between two pieces of the body, and for the whole request.
    Clock* clock = nullptr;
    std::optional<Millis> connectTimeout;
    std::optional<Millis> stallTimeout;
    std::optional<Millis> deadline;
    // The body is read through HttpBodyReader under this cap.
    qint64 maxBodyBytes = 4 * 1024 * 1024;
    // Streams the body of a 200 answer here instead, as stored on the server (no cap, nothing
    // inflated); false stops the transfer. Other answers' bodies are dropped.
    std::function<bool(const QByteArray& piece)> sink;
    // Bytes of a 200 answer received and the total (0 or less when unknown).
    std::function<void(qint64 received, qint64 total)> onProgress;
    // Called with the reply as soon as it is sent, for a cancel that aborts it; the reply
    // stays the request's.
    std::function<void(QNetworkReply* reply)> onSent;

    // Never throws for a failed transfer: the answer says what happened. `network` is used
    // only to send.
    static QCoro::Task<Answer> send(QNetworkAccessManager& network, OutsideRequest request);
};
