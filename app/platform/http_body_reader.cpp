#include "platform/http_body_reader.h"

#include <QNetworkReply>
#include <QNetworkRequest>

HttpBodyReader::HttpBodyReader(QNetworkReply* reply, qint64 maxBytes, std::function<void()> onData)
    : reply_(reply), maxBytes_(maxBytes), onData_(std::move(onData)) {}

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
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reader]() {
        if (reader->readAvailable() && reader->onData_) reader->onData_();
    });
    return reader;
}

bool HttpBodyReader::readAvailable() {
    if (tooLarge_) return false;
    const qint64 available = reply_->bytesAvailable();
    if (available <= 0) return true;
    if (size_ + available > maxBytes_) {
        tooLarge_ = true;
        pieces_.clear();
        reply_->abort();
        return false;
    }
    QByteArray piece = reply_->read(available);
    size_ += piece.size();
    pieces_.append(std::move(piece));
    return true;
}

QByteArray HttpBodyReader::take() {
    if (!readAvailable()) return {};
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
