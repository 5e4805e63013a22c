#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QThread;
class LoopbackHttpWorker;
struct LoopbackHttpShared;

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// A request as the server received it.
struct LoopbackRequest {
    QByteArray method;    // "GET", "POST", ...
    QString target;       // path with query, as sent (percent-encoded): "/a/b?x=1"
    HttpHeaders headers;  // in arrival order, names as sent
    QByteArray body;      // decoded when it came chunked

    QString path() const;   // the target before '?'
    QString query() const;  // the target after '?', or empty
    QUrlQuery queryItems() const;
    // The first header of that name (case-insensitive), or a null QByteArray.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// What the server does with a request. Build one with the helpers and the chained setters:
//   LoopbackResponse::json(R"({"a":1})").withHeader("ETag",
//   "x").after(std::chrono::milliseconds(200))
struct LoopbackResponse {
    enum class Mode {
        answer,  // send the response
        drop,    // close the connection without a word (after the delay); note that
                 // QNetworkAccessManager may resend the request once before it fails
        stall,   // accept the request and never answer, until the server goes
    };

    int status = 200;
    // Sent as given. Content-Length is added unless the body is chunked or streamed,
    // "Connection: close" always (each connection serves one request).
    HttpHeaders headers;
    QByteArray body;
    Mode mode = Mode::answer;
    std::chrono::milliseconds delay{0};  // before anything is sent; real time, keep it short
    bool chunked = false;                // Transfer-Encoding: chunked
    // The body goes out in pieces of pieceSize bytes (one chunk each when chunked), with
    // pieceInterval between them: for progress, slow downloads and streaming.
    qint64 pieceSize = 64 * 1024;
    std::chrono::milliseconds pieceInterval{0};
    // Send the headers and only this many body bytes, then close: a cut download.
    std::optional<qint64> truncateAfter;
    // A 200 answer to GET/HEAD honours a single "Range: bytes=..." with 206 (or 416) and
    // says "Accept-Ranges: bytes". False serves the whole body and ignores Range.
    bool acceptRanges = true;
    // An endless or generated body, called once per piece (after pieceInterval) with the
    // number of bytes sent so far; std::nullopt ends the body and closes. Used instead of
    // `body`; no Content-Length (unless chunked, the close ends it).
    std::function<std::optional<QByteArray>(qint64 sent)> stream;

    static LoopbackResponse text(QByteArray body, int status = 200,
                                 QByteArray contentType = "text/plain; charset=utf-8");
    static LoopbackResponse json(QByteArray body, int status = 200);
    static LoopbackResponse xml(QByteArray body, int status = 200,
                                QByteArray contentType = "application/xml; charset=utf-8");
    static LoopbackResponse bytes(QByteArray body, QByteArray contentType, int status = 200);
    static LoopbackResponse withStatus(int status, QByteArray body = {});
    static LoopbackResponse redirect(const QUrl& location, int status = 302);
    static LoopbackResponse dropConnection();
    static LoopbackResponse stallForever();
    static LoopbackResponse streamed(std::function<std::optional<QByteArray>(qint64 sent)> producer,
                                     std::chrono::milliseconds interval,
                                     QByteArray contentType = "application/octet-stream");

    // An internet radio station for a handler: `audio` sent over and over, paced in pieces
    // of pieceBytes every `interval`. When the request asks for metadata ("Icy-MetaData:
    // 1") the answer says "icy-metaint: metaInt" and puts a metadata block after every
    // metaInt audio bytes, StreamTitle='titleAt(n)'; for the n-th block (0, 1, ...). An
    // empty title gives an empty block. Add icy-name and the like with withHeader.
    //   server.on("GET", u"/live"_s, [audio](const LoopbackRequest& r) {
    //       return LoopbackResponse::icyStream(r, audio, [](int n) { return u"Song %1"_s.arg(n);
    //       });
    //   });
    static LoopbackResponse icyStream(
        const LoopbackRequest& request, QByteArray audio, std::function<QString(int block)> titleAt,
        int metaInt = 8192, qint64 pieceBytes = 4096,
        std::chrono::milliseconds interval = std::chrono::milliseconds(10),
        QByteArray contentType = "audio/mpeg");
    // The metadata block that follows metaInt audio bytes: a length byte L, then
    // "StreamTitle='title';" padded with NUL to L * 16 bytes.
    static QByteArray icyMetadataBlock(const QString& title);

    LoopbackResponse& withHeader(QByteArray name, QByteArray value);
    LoopbackResponse& after(std::chrono::milliseconds wait);
    LoopbackResponse& inPieces(qint64 size, std::chrono::milliseconds interval);
};

// An HTTP/1.1 server on 127.0.0.1 and a free port, for faking outside services in tests.
//
// It runs on its own thread, so it answers while the test's thread waits in an event loop
// (awaitSync, QTest::qWaitFor) and also while that thread is blocked (libmpv streaming).
// Routes and recorded requests may be used from any thread.
//
// Routing: a target with '?' matches the request's target exactly (query order counts);
// a target without one matches the path whatever the query. The exact form wins. HEAD
// falls back to the GET route and sends no body. No route: the fallback handler if set,
// else 404. Registering the same method and target again replaces the route.
class LoopbackHttpServer {
public:
    // Runs on the server's thread: must be thread-safe and must not touch objects of
    // the test's thread (guard shared counters with std::atomic or a mutex).
    using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

    // Listens at once; throws std::runtime_error when it cannot.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>" without a trailing slash.
    QUrl baseUrl() const;
    // baseUrl plus "/path?query" (a leading '/' is added when missing).
    QUrl url(const QString& pathAndQuery) const;

    void on(const QByteArray& method, const QString& target, LoopbackResponse response);
    void on(const QByteArray& method, const QString& target, Handler handler);
    // Answers what no route matches (instead of 404).
    void setFallback(Handler handler);
    void clearRoutes();

    // Every complete request received, in arrival order, whatever the answer.
    QList<LoopbackRequest> requests() const;
    QList<LoopbackRequest> requestsTo(const QString& path) const;
    int requestCount() const;
    // Runs the caller's event loop until `count` requests arrived or the time is up.
    bool waitForRequests(int count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void clearRequests();

private:
    std::shared_ptr<LoopbackHttpShared> shared_;
    QThread* thread_ = nullptr;
    LoopbackHttpWorker* worker_ = nullptr;
    quint16 port_ = 0;
};
