#include "platform/http_body_reader.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <zlib.h>

namespace {

// What a request prepared here asks for: the two encodings the reader inflates.
constexpr char httpAcceptedEncodings[] = "gzip, deflate";
// Inflated in steps of this much, each step checked against the cap before it is kept.
constexpr qsizetype httpInflateStep = 64 * 1024;

}  // namespace

struct HttpBodyReader::Inflater {
    z_stream stream{};
    bool deflate = false;  // "deflate": a zlib stream, or raw deflate as some servers send
    bool ready = false;
    bool ended = false;
    bool broken = false;
    QByteArray step = QByteArray(httpInflateStep, Qt::Uninitialized);

    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
};

HttpBodyReader::HttpBodyReader(QNetworkReply* reply, qint64 maxBytes, std::function<void()> onData)
    : reply_(reply), maxBytes_(maxBytes), onData_(std::move(onData)) {}

HttpBodyReader::~HttpBodyReader() = default;

void HttpBodyReader::prepare(QNetworkRequest& request) {
    // Set by us, the header tells Qt to pass the body on as it came.
    request.setRawHeader("Accept-Encoding", httpAcceptedEncodings);
}

std::shared_ptr<HttpBodyReader> HttpBodyReader::attach(QNetworkReply* reply, qint64 maxBytes,
                                                       std::function<void()> onData) {
    std::shared_ptr<HttpBodyReader> reader(new HttpBodyReader(reply, maxBytes, std::move(onData)));
    reply->setReadBufferSize(std::min(kReadBufferBytes, maxBytes + 1));
    // The reply owns the connections; the reader lives as long as one of them or its user.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reader]() {
        const QVariant length = reader->reply_->header(QNetworkRequest::ContentLengthHeader);
        if (!reader->tooLarge_ && length.isValid() && length.toLongLong() > reader->maxBytes_) {
            reader->tooLarge_ = true;
            reader->reply_->abort();
            return;
        }
        // Headers of a redirect come first: decided again until the body begins.
        if (reader->received_ == 0) reader->startInflating();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reader]() {
        if (reader->readAvailable() && reader->onData_) reader->onData_();
    });
    return reader;
}

void HttpBodyReader::startInflating() {
    inflater_.reset();
    // Without our header Qt inflated the body already (and left the header as it was).
    if (reply_->request().rawHeader("Accept-Encoding") != httpAcceptedEncodings) return;
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    if (encoding != "gzip" && encoding != "x-gzip" && encoding != "deflate") return;
    inflater_ = std::make_unique<Inflater>();
    inflater_->deflate = encoding == "deflate";
}

bool HttpBodyReader::readAvailable() {
    if (tooLarge_) return false;
    const qint64 available = reply_->bytesAvailable();
    if (available <= 0) return true;
    if (!keep(reply_->read(available))) {
        tooLarge_ = true;
        pieces_.clear();
        size_ = 0;
        reply_->abort();
        return false;
    }
    return true;
}

bool HttpBodyReader::keep(QByteArray piece) {
    received_ += piece.size();
    if (!inflater_) {
        if (size_ + piece.size() > maxBytes_) return false;
        size_ += piece.size();
        pieces_.append(std::move(piece));
        return true;
    }
    Inflater& in = *inflater_;
    z_stream& z = in.stream;
    if (in.broken || piece.isEmpty()) return true;
    if (!in.ready) {
        // gzip and zlib are told apart by their header; "deflate" without one is raw.
        const bool zlibHeader = piece.size() >= 2 && (uchar(piece[0]) & 0x0F) == 8 &&
                                ((uchar(piece[0]) << 8) | uchar(piece[1])) % 31 == 0;
        const int windowBits = in.deflate && !zlibHeader ? -MAX_WBITS : MAX_WBITS + 32;
        if (inflateInit2(&z, windowBits) != Z_OK) {
            in.broken = true;
            return true;
        }
        in.ready = true;
    }
    z.next_in = reinterpret_cast<Bytef*>(piece.data());
    z.avail_in = uInt(piece.size());
    for (;;) {
        if (in.ended) {
            // Another gzip member may follow; anything else after the end is ignored.
            if (z.avail_in < 2 || z.next_in[0] != 0x1F || z.next_in[1] != 0x8B) break;
            if (inflateReset(&z) != Z_OK) {
                in.broken = true;
                break;
            }
            in.ended = false;
        }
        // One byte more than the room left tells an answer over the cap.
        const qint64 room = std::min<qint64>(httpInflateStep, maxBytes_ - size_ + 1);
        z.next_out = reinterpret_cast<Bytef*>(in.step.data());
        z.avail_out = uInt(room);
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            in.broken = true;
            break;
        }
        in.ended = result == Z_STREAM_END;
        const qint64 produced = room - z.avail_out;
        if (size_ + produced > maxBytes_) return false;
        if (produced > 0) {
            size_ += produced;
            pieces_.append(in.step.left(produced));
        }
        // Z_BUF_ERROR: nothing more until the next piece.
        if (result == Z_BUF_ERROR || (z.avail_in == 0 && z.avail_out > 0)) break;
    }
    if (in.broken) {
        pieces_.clear();
        size_ = 0;
    }
    return true;
}

QByteArray HttpBodyReader::take() {
    if (!readAvailable()) return {};
    // A compressed body that is broken, or ends before its stream does, is no body.
    if (inflater_ && received_ > 0 && (inflater_->broken || !inflater_->ended)) {
        pieces_.clear();
        size_ = 0;
        return {};
    }
    QByteArray body;
    if (pieces_.size() == 1) {
        body = std::move(pieces_.first());
    } else {
        body.reserve(size_);
        for (const QByteArray& piece : std::as_const(pieces_)) body += piece;
    }
    // The reply may hand out its own buffer, which dies with it.
    body.detach();
    pieces_.clear();
    size_ = 0;
    return body;
}
