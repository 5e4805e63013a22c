#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------------------
// LoopbackRequest

QString LoopbackRequest::path() const {
    const qsizetype mark = target.indexOf(u'?');
    return mark < 0 ? target : target.left(mark);
}

QString LoopbackRequest::query() const {
    // Only the first question mark splits: "/a?b=1?c" has the path "/a" and the query "b=1?c".
    const qsizetype mark = target.indexOf(u'?');
    return mark < 0 ? QString() : target.mid(mark + 1);
}

QUrlQuery LoopbackRequest::queryItems() const {
    return QUrlQuery(query());
}

QByteArray LoopbackRequest::header(const QByteArray& name) const {
    // The first match wins when a header is repeated. A missing header gives a null array, by
    // which send() sees that no Range was asked for.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool LoopbackRequest::hasHeader(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// LoopbackResponse

LoopbackResponse LoopbackResponse::text(QByteArray body, int status, QByteArray contentType) {
    return bytes(std::move(body), std::move(contentType), status);
}

LoopbackResponse LoopbackResponse::json(QByteArray body, int status) {
    return bytes(std::move(body), "application/json", status);
}

LoopbackResponse LoopbackResponse::xml(QByteArray body, int status, QByteArray contentType) {
    return bytes(std::move(body), std::move(contentType), status);
}

LoopbackResponse LoopbackResponse::bytes(QByteArray body, QByteArray contentType, int status) {
    LoopbackResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplaceBack("Content-Type", std::move(contentType));
    return response;
}

LoopbackResponse LoopbackResponse::withStatus(int status, QByteArray body) {
    LoopbackResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

LoopbackResponse LoopbackResponse::redirect(const QUrl& location, int status) {
    LoopbackResponse response;
    response.status = status;
    response.headers.emplaceBack("Location", location.toEncoded());
    return response;
}

LoopbackResponse LoopbackResponse::dropConnection() {
    LoopbackResponse response;
    response.mode = Mode::drop;
    return response;
}

LoopbackResponse LoopbackResponse::stallForever() {
    LoopbackResponse response;
    response.mode = Mode::stall;
    return response;
}

// The producer is given the number of body bytes sent so far and returns the next piece, or
// nullopt to end the body. No length is announced, so unless `chunked` is set as well the client
// learns of the end from the closing connection.
LoopbackResponse LoopbackResponse::streamed(
    std::function<std::optional<QByteArray>(qint64 sent)> producer,
    std::chrono::milliseconds interval, QByteArray contentType) {
    LoopbackResponse response;
    response.headers.emplaceBack("Content-Type", std::move(contentType));
    response.stream = std::move(producer);
    response.pieceInterval = interval;
    response.acceptRanges = false;
    return response;
}

QByteArray LoopbackResponse::icyMetadataBlock(const QString& title) {
    if (title.isEmpty()) return QByteArray(1, '\0');
    QByteArray text = "StreamTitle='" + title.toUtf8() + "';";
    // The leading byte counts units of 16 bytes, rounded up. The title "Song" makes 19 bytes of
    // text, so (19 + 15) / 16 = 2 units: the text is padded with NULs to 32 bytes and the block is
    // 33 bytes long.
    const qsizetype blocks = (text.size() + 15) / 16;
    text.resize(blocks * 16, '\0');
    return char(blocks) + text;
}

LoopbackResponse LoopbackResponse::icyStream(const LoopbackRequest& request, QByteArray audio,
                                             std::function<QString(int block)> titleAt, int metaInt,
                                             qint64 pieceBytes, std::chrono::milliseconds interval,
                                             QByteArray contentType) {
    struct State {
        QByteArray audio;
        std::function<QString(int)> titleAt;
        bool withMetadata = false;
        qint64 metaInt = 0;
        qint64 pieceBytes = 0;
        qint64 audioPos = 0;
        qint64 untilMetadata = 0;
        int block = 0;
    };
    // Held by shared pointer because the producer is a std::function, which gets copied along with
    // the response; the copies then advance one common position instead of each starting over.
    auto state = std::make_shared<State>();
    state->audio = std::move(audio);
    state->titleAt = std::move(titleAt);
    // Titles are woven in only for a client that asked for them. Others get bare audio and no
    // icy-metaint header, since they would play the title bytes as sound.
    state->withMetadata = request.header("Icy-MetaData").trimmed() == "1";
    // At least 1: with 0 a metadata block would be due on every call and no audio would ever go
    // out.
    state->metaInt = std::max(1, metaInt);
    state->pieceBytes = std::max<qint64>(1, pieceBytes);
    state->untilMetadata = state->metaInt;

    LoopbackResponse response = streamed(
        [state](qint64) -> std::optional<QByteArray> {
            // Ends the stream at once. Without audio the loop below could not fill a piece and
            // would take a remainder by zero.
            if (state->audio.isEmpty()) return std::nullopt;
            // A metadata block is a piece of its own, due after exactly metaInt bytes of audio.
            // With metaInt 10 and pieceBytes 4 the audio goes out as 4, 4 and 2 bytes, then comes
            // the block and the count starts again.
            if (state->withMetadata && state->untilMetadata == 0) {
                state->untilMetadata = state->metaInt;
                return icyMetadataBlock(state->titleAt ? state->titleAt(state->block++)
                                                       : QString());
            }
            qint64 want = state->pieceBytes;
            if (state->withMetadata) want = std::min(want, state->untilMetadata);
            QByteArray piece;
            // The audio repeats without end. With 5 bytes of audio, position 3 and 4 bytes wanted,
            // the first round takes 2 and moves to (3 + 2) % 5 = 0, and the second takes 2 from
            // the start.
            while (piece.size() < want) {
                const qint64 take =
                    std::min<qint64>(want - piece.size(), state->audio.size() - state->audioPos);
                piece += state->audio.mid(state->audioPos, take);
                state->audioPos = (state->audioPos + take) % state->audio.size();
            }
            if (state->withMetadata) state->untilMetadata -= piece.size();
            return piece;
        },
        interval, std::move(contentType));
    if (state->withMetadata) response.withHeader("icy-metaint", QByteArray::number(state->metaInt));
    return response;
}

LoopbackResponse& LoopbackResponse::withHeader(QByteArray name, QByteArray value) {
    headers.emplaceBack(std::move(name), std::move(value));
    return *this;
}

LoopbackResponse& LoopbackResponse::after(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
}

// With an interval of zero the pieces are written one after another without a timer; the size then
// still matters for a chunked body, where each piece becomes one chunk.
LoopbackResponse& LoopbackResponse::inPieces(qint64 size, std::chrono::milliseconds interval) {
    pieceSize = size;
    pieceInterval = interval;
    return *this;
}

// ---------------------------------------------------------------------------------------
// State shared by the test's thread and the server's thread

struct LoopbackHttpShared {
    struct Route {
        std::optional<LoopbackResponse> fixed;
        LoopbackHttpServer::Handler handler;
    };

    mutable QMutex mutex;
    QHash<QString, Route> routes;  // "METHOD target"
    LoopbackHttpServer::Handler fallback;
    QList<LoopbackRequest> requests;

    static QString key(const QByteArray& method, const QString& target) {
        return QString::fromLatin1(method.toUpper()) + u' ' + target;
    }

    // Call with the mutex held. The full target is tried before the bare path, so a route for
    // "/a?x=1" wins over one for "/a", which in turn takes the requests for "/a" with other
    // queries.
    std::optional<Route> find(const QByteArray& method, const LoopbackRequest& request) const {
        for (const QString& target : {request.target, request.path()}) {
            if (auto it = routes.constFind(key(method, target)); it != routes.constEnd())
                return *it;
        }
        return std::nullopt;
    }

    LoopbackResponse respond(const LoopbackRequest& request) {
        std::optional<Route> route;
        LoopbackHttpServer::Handler otherwise;
        {
            QMutexLocker lock(&mutex);
            // Logged before the answer is chosen, so a request counts even when its answer is
            // delayed, dropped or stalled, or its handler throws.
            requests.append(request);
            route = find(request.method, request);
            // A HEAD request without a route of its own uses the GET route; send() then leaves out
            // the body but keeps the headers. The log and the handler still see HEAD.
            if (!route && request.method == "HEAD") route = find("GET", request);
            otherwise = fallback;
        }
        // Handlers run outside the lock so that they may look at the server themselves.
        try {
            if (route && route->fixed) return *route->fixed;
            if (route && route->handler) return route->handler(request);
            if (otherwise) return otherwise(request);
        } catch (const std::exception& error) {
            // Exceptions must not travel through Qt's event loop, so the handler's error text goes
            // to the client, where the test can read it.
            return LoopbackResponse::text(QByteArray("handler failed: ") + error.what(), 500);
        }
        return LoopbackResponse::text("not found", 404);
    }
};

namespace {

// A code without an entry, such as the 431 for an oversized head, gets the general word; clients
// go by the number.
QByteArray reasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 416:
            return "Range Not Satisfiable";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Status";
    }
}

bool hasHeader(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// "bytes=a-b", "bytes=a-", "bytes=-n" against a body of `size` bytes. Returns the
// inclusive range, an empty optional for "unsatisfiable", or nullopt in `valid` for a
// header we do not understand (then the whole body is served).
struct ByteRange {
    qint64 first = 0;
    qint64 last = 0;
};

// The outer optional tells whether the header was understood, the inner one whether it can be met.
// For a body of 100 bytes "bytes=200-" gives a filled outer and an empty inner one, while
// "items=0-1" gives an empty outer one.
std::optional<std::optional<ByteRange>> parseRange(const QByteArray& header, qint64 size) {
    const QByteArray value = header.trimmed();
    // A list of several ranges counts as not understood, so no multipart answer is ever needed.
    if (!value.startsWith("bytes=") || value.contains(',')) return std::nullopt;
    const QByteArray spec = value.mid(6).trimmed();
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0) return std::nullopt;
    const QByteArray from = spec.left(dash).trimmed();
    const QByteArray to = spec.mid(dash + 1).trimmed();
    bool ok = true;
    if (from.isEmpty()) {
        const qint64 suffix = to.toLongLong(&ok);
        if (!ok || suffix < 0) return std::nullopt;
        if (suffix == 0 || size == 0) return std::optional<ByteRange>();
        // The last n bytes: "bytes=-30" of 100 gives 70 to 99. An n larger than the body starts at
        // 0.
        return std::optional<ByteRange>(ByteRange{std::max<qint64>(0, size - suffix), size - 1});
    }
    const qint64 first = from.toLongLong(&ok);
    if (!ok || first < 0) return std::nullopt;
    qint64 last = size - 1;
    if (!to.isEmpty()) {
        last = to.toLongLong(&ok);
        if (!ok || last < first) return std::nullopt;
        // An end beyond the body is cut back: "bytes=90-500" of 100 gives 90 to 99.
        last = std::min(last, size - 1);
    }
    // Checked after the syntax, so a reversed range is ignored rather than refused. With an empty
    // body every start lands here.
    if (first >= size) return std::optional<ByteRange>();
    return std::optional<ByteRange>(ByteRange{first, last});
}

// One accepted connection: reads one request, sends one answer, closes.
class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, std::shared_ptr<LoopbackHttpShared> shared, QObject* parent)
        : QObject(parent), socket_(socket), shared_(std::move(shared)) {
        // The socket comes as a child of the listening server; taking it over makes it die with
        // this object.
        socket_->setParent(this);
        QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        // The object frees itself once the socket is closed. Its timers use it as their context,
        // so one still waiting does not fire afterwards.
        QObject::connect(socket_, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
    }

private:
    void onReadyRead() {
        if (state_ == State::done) {
            socket_->readAll();  // one request per connection; the rest is ignored
            return;
        }
        buffer_ += socket_->readAll();
        // The checks run in sequence, so a request that arrives in one packet is answered in one
        // call. A parser returns false either to wait for more bytes, with its progress kept in
        // state_ and buffer_, or because fail() has already answered.
        if (state_ == State::head && !parseHead()) return;
        if (state_ == State::body && !parseBody()) return;
        if (state_ == State::done) answer(shared_->respond(request_));
    }

    bool parseHead() {
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) {
            // Bounds what is stored for a client that never sends the blank line.
            if (buffer_.size() > 1024 * 1024) fail(431);
            return false;
        }
        const QList<QByteArray> lines = buffer_.left(end).split('\n');
        // The 4 bytes are the blank line's; what stays in the buffer is the beginning of the body.
        buffer_.remove(0, end + 4);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
            fail(400);
            return false;
        }
        request_.method = requestLine[0];
        QByteArray target = requestLine[1];
        if (target.startsWith("http://")) {  // absolute form: keep the path
            const qsizetype slash = target.indexOf('/', 7);
            target = slash < 0 ? QByteArray("/") : target.mid(slash);
        }
        request_.target = QString::fromLatin1(target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            request_.headers.emplaceBack(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
        // Chunked coding takes precedence over Content-Length. With neither, contentLength_ stays
        // 0 and parseBody() is done at once, so a plain GET does not wait for a body.
        chunked_ = request_.header("Transfer-Encoding").toLower().contains("chunked");
        if (!chunked_ && request_.hasHeader("Content-Length")) {
            bool ok = false;
            contentLength_ = request_.header("Content-Length").toLongLong(&ok);
            if (!ok || contentLength_ < 0) {
                fail(400);
                return false;
            }
        }
        // Such a client holds its body back until it gets this interim answer, and parseBody()
        // would wait for bytes that do not come.
        if (request_.header("Expect").toLower() == "100-continue") {
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        state_ = State::body;
        return true;
    }

    bool parseBody() {
        if (!chunked_) {
            if (buffer_.size() < contentLength_) return false;
            request_.body = buffer_.left(contentLength_);
            state_ = State::done;
            return true;
        }
        // Each round removes one whole chunk or leaves the buffer as it is, so a chunk split
        // between packets is read again from its size line when more arrives.
        for (;;) {
            const qsizetype lineEnd = buffer_.indexOf("\r\n");
            if (lineEnd < 0) return false;
            QByteArray sizeText = buffer_.left(lineEnd);
            if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0) {
                sizeText.truncate(semicolon);
            }
            bool ok = false;
            // Sizes are hexadecimal: "1a" announces 26 bytes. Anything after a semicolon is a
            // chunk extension and was cut off above.
            const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                fail(400);
                return false;
            }
            if (size == 0) {
                // Last chunk; wait for the (usually empty) trailer to end.
                const qsizetype trailerEnd = buffer_.indexOf("\r\n", lineEnd + 2);
                if (trailerEnd < 0) return false;
                state_ = State::done;
                return true;
            }
            // The two pairs of bytes are the line ends after the size and after the data. For "1a"
            // that makes 2 + 2 + 26 + 2 = 32 bytes.
            if (buffer_.size() < lineEnd + 2 + size + 2) return false;
            request_.body += buffer_.mid(lineEnd + 2, size);
            buffer_.remove(0, lineEnd + 2 + size + 2);
        }
    }

    void fail(int status) {
        // Set first, so that onReadyRead() discards whatever still arrives. The request never
        // reaches respond() and is therefore not in the log.
        state_ = State::done;
        answer(LoopbackResponse::text(reasonPhrase(status), status));
    }

    void answer(LoopbackResponse response) {
        // A timer rather than a sleep, since the connections share one thread and the others must
        // go on. If the client leaves in the meantime, the answer is dropped with this object.
        if (response.delay.count() > 0) {
            QTimer::singleShot(
                response.delay, this,
                [this, response = std::move(response)]() mutable { send(std::move(response)); });
        } else {
            send(std::move(response));
        }
    }

    void send(LoopbackResponse response) {
        if (response.mode == LoopbackResponse::Mode::drop) {
            // Nothing has been written, so the client sees the connection close without an answer.
            socket_->disconnectFromHost();
            return;
        }
        // The socket stays open and silent until the client gives up or the server is destroyed.
        if (response.mode == LoopbackResponse::Mode::stall) return;

        response_ = std::move(response);
        const bool headOnly = request_.method == "HEAD";
        HttpHeaders headers = response_.headers;
        int status = response_.status;
        QByteArray body = response_.body;
        // Ranges apply only to a plain 200 with a fixed body; an error or redirect is sent as it
        // is even when the client asked for a range.
        const bool ranged = response_.acceptRanges && status == 200 && !response_.stream &&
                            (request_.method == "GET" || headOnly);
        if (ranged) {
            headers.emplaceBack("Accept-Ranges", "bytes");
            const QByteArray rangeHeader = request_.header("Range");
            if (!rangeHeader.isNull()) {
                const qint64 size = body.size();
                // A header that was not understood skips this block, and the whole body goes out
                // with the status 200.
                if (const auto range = parseRange(rangeHeader, size)) {
                    if (*range) {
                        status = 206;
                        headers.emplaceBack("Content-Range",
                                            "bytes " + QByteArray::number((*range)->first) + '-' +
                                                QByteArray::number((*range)->last) + '/' +
                                                QByteArray::number(size));
                        // Both ends are inclusive, hence the 1: "bytes=2-5" takes 4 bytes from
                        // position 2.
                        body = body.mid((*range)->first, (*range)->last - (*range)->first + 1);
                    } else {
                        status = 416;
                        headers.emplaceBack("Content-Range", "bytes */" + QByteArray::number(size));
                        body.clear();
                    }
                }
            }
        }
        // HTTP gives these statuses no body, so they get no framing header from here and nothing
        // is written after the blank line.
        const bool bodyless = status == 204 || status == 304 || (status >= 100 && status < 200);
        if (response_.chunked && !bodyless) {
            headers.emplaceBack("Transfer-Encoding", "chunked");
        } else if (!response_.stream && !bodyless && !hasHeader(headers, "Content-Length")) {
            headers.emplaceBack("Content-Length", QByteArray::number(body.size()));
        }
        headers.emplaceBack("Connection", "close");

        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
        for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
        head += "\r\n";
        socket_->write(head);
        if (headOnly || bodyless) {
            finish(false);
            return;
        }
        if (response_.stream) {
            sent_ = 0;
            scheduleStreamPiece();
            return;
        }
        // Content-Length was written from the uncut body. With 100 bytes and truncateAfter 40 the
        // head promises 100 and the connection closes after 40, which the client sees as a broken
        // transfer. A limit at or above the size cuts nothing.
        cut_ = response_.truncateAfter.has_value() && *response_.truncateAfter < body.size();
        pending_ = cut_ ? body.left(*response_.truncateAfter) : body;
        if (response_.pieceInterval.count() == 0) {
            while (!pending_.isEmpty()) writeNextPiece();
            finish(!cut_);
        } else {
            scheduleFixedPiece();
        }
    }

    void writePiece(const QByteArray& piece) {
        // In chunked coding a chunk of size 0 ends the body, so an empty piece must not be
        // written.
        if (piece.isEmpty()) return;
        if (response_.chunked) {
            socket_->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        } else {
            socket_->write(piece);
        }
    }

    void writeNextPiece() {
        // At least one byte goes out each time; otherwise the loops that run until pending_ is
        // empty would not end.
        const qint64 size = std::max<qint64>(1, response_.pieceSize);
        writePiece(pending_.left(size));
        pending_.remove(0, std::min<qint64>(size, pending_.size()));
    }

    void scheduleFixedPiece() {
        // The interval also passes before the first piece. An empty body comes through here too:
        // nothing is written and finish() follows.
        QTimer::singleShot(response_.pieceInterval, this, [this] {
            writeNextPiece();
            if (pending_.isEmpty()) {
                finish(!cut_);
            } else {
                scheduleFixedPiece();
            }
        });
    }

    void scheduleStreamPiece() {
        QTimer::singleShot(response_.pieceInterval, this, [this] {
            // An endless body goes out as fast as the client reads it, never faster: what the
            // client leaves unread must not pile up here.
            if (socket_->bytesToWrite() > kMaxUnsentBytes) {
                // Looks again after 1 ms without asking the producer, so no piece is made and lost
                // while the client catches up.
                QTimer::singleShot(1, this, [this] { scheduleStreamPiece(); });
                return;
            }
            std::optional<QByteArray> piece;
            try {
                piece = response_.stream(sent_);
            } catch (...) {
                // abort() throws away unsent bytes and closes at once, so a failing producer does
                // not look like a normal end of the body.
                socket_->abort();
                return;
            }
            if (!piece) {
                finish(true);
                return;
            }
            writePiece(*piece);
            // Counts body bytes only, not the chunk framing. An empty piece leaves the count
            // alone, and the producer is asked again after the interval.
            sent_ += piece->size();
            scheduleStreamPiece();
        });
    }

    // A complete chunked body gets its last chunk; a cut one just ends.
    void finish(bool complete) {
        if (complete && response_.chunked) socket_->write("0\r\n\r\n");
        // Closes only after the bytes still queued are written, so the last piece is not lost.
        socket_->disconnectFromHost();
    }

    enum class State { head, body, done };
    static constexpr qint64 kMaxUnsentBytes = 1024 * 1024;

    QTcpSocket* socket_;
    std::shared_ptr<LoopbackHttpShared> shared_;
    State state_ = State::head;
    QByteArray buffer_;
    LoopbackRequest request_;
    bool chunked_ = false;
    qint64 contentLength_ = 0;
    // Kept as a member because the timers go on reading it after send() has returned.
    LoopbackResponse response_;
    QByteArray pending_;
    bool cut_ = false;
    qint64 sent_ = 0;
};

}  // namespace

// Lives on the server's thread and owns the listening socket and the connections.
class LoopbackHttpWorker : public QObject {
public:
    explicit LoopbackHttpWorker(std::shared_ptr<LoopbackHttpShared> shared)
        : shared_(std::move(shared)) {}

    quint16 listen() {
        // Created here and not in the constructor, because listen() runs on the server's thread
        // and the sockets must belong to it. Port 0 lets the system choose a free one; a return
        // value of 0 means failure.
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost, 0)) return 0;
        QObject::connect(server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                new Connection(socket, shared_, this);
            }
        });
        return server_->serverPort();
    }

private:
    std::shared_ptr<LoopbackHttpShared> shared_;
    QTcpServer* server_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// LoopbackHttpServer

LoopbackHttpServer::LoopbackHttpServer() : shared_(std::make_shared<LoopbackHttpShared>()) {
    thread_ = new QThread;
    thread_->setObjectName(u"LoopbackHttpServer"_s);
    worker_ = new LoopbackHttpWorker(shared_);
    worker_->moveToThread(thread_);
    thread_->start();
    // Blocks until the worker listens, so port_ is set before the constructor returns and does not
    // change later; port() needs no lock.
    QMetaObject::invokeMethod(
        worker_, [this] { port_ = worker_->listen(); }, Qt::BlockingQueuedConnection);
    if (port_ == 0) {
        // The destructor does not run when a constructor throws, so the worker and the thread are
        // taken down here.
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { delete w; }, Qt::BlockingQueuedConnection);
        thread_->quit();
        thread_->wait();
        delete thread_;
        throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The worker's sockets must be deleted on their own thread while its event loop still runs, so
    // this comes before quit(). Destroying the server from one of its own handlers would deadlock
    // on this blocking call.
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { delete w; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    // A QThread must have finished before it is deleted.
    thread_->wait();
    delete thread_;
}

quint16 LoopbackHttpServer::port() const {
    return port_;
}

QUrl LoopbackHttpServer::baseUrl() const {
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(port_);
    return url;
}

QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const {
    const QString relative = pathAndQuery.startsWith(u'/') ? pathAndQuery : u'/' + pathAndQuery;
    // Parsed as one string so that a question mark begins the query; setPath() would encode it as
    // part of the path.
    return QUrl(baseUrl().toString() + relative);
}

void LoopbackHttpServer::on(const QByteArray& method, const QString& target,
                            LoopbackResponse response) {
    QMutexLocker lock(&shared_->mutex);
    // Replaces an earlier route for the same method and target. A request already being answered
    // keeps the copy it took.
    shared_->routes.insert(LoopbackHttpShared::key(method, target), {std::move(response), {}});
}

void LoopbackHttpServer::on(const QByteArray& method, const QString& target, Handler handler) {
    QMutexLocker lock(&shared_->mutex);
    shared_->routes.insert(LoopbackHttpShared::key(method, target),
                           {std::nullopt, std::move(handler)});
}

void LoopbackHttpServer::setFallback(Handler handler) {
    QMutexLocker lock(&shared_->mutex);
    shared_->fallback = std::move(handler);
}

void LoopbackHttpServer::clearRoutes() {
    QMutexLocker lock(&shared_->mutex);
    shared_->routes.clear();
    // The fallback goes too, so requests get a 404 until new routes are set. The request log
    // stays.
    shared_->fallback = {};
}

QList<LoopbackRequest> LoopbackHttpServer::requests() const {
    QMutexLocker lock(&shared_->mutex);
    // Returns a copy, which the caller can walk through while the server goes on logging.
    return shared_->requests;
}

QList<LoopbackRequest> LoopbackHttpServer::requestsTo(const QString& path) const {
    QList<LoopbackRequest> result;
    for (const LoopbackRequest& request : requests()) {
        if (request.path() == path) result.append(request);
    }
    return result;
}

int LoopbackHttpServer::requestCount() const {
    QMutexLocker lock(&shared_->mutex);
    return int(shared_->requests.size());
}

bool LoopbackHttpServer::waitForRequests(int count, std::chrono::milliseconds timeout) const {
    // The mutex is taken for each look and not held while waiting, or the server could not log the
    // request awaited. The count starts at the last clearRequests(), and more requests than asked
    // for also satisfy it.
    return waitUntil([&] { return requestCount() >= count; }, timeout);
}

void LoopbackHttpServer::clearRequests() {
    QMutexLocker lock(&shared_->mutex);
    shared_->requests.clear();
}
