#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <functional>
#include <memory>

class QNetworkReply;

// Every body read from outside: taken from the reply as it arrives, with Qt's own buffer bounded
// too, so an endless or oversized answer costs at most its cap in memory. The reply is aborted
// the moment the body (or its announced length) passes the cap.
class HttpBodyReader {
public:
    // Qt's read buffer of a reply: the socket is not read further until we take it.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    // Attach before the event loop runs again. `onData` (may be empty) is called after each
    // piece that kept within the cap: a stall timer restarts there.
    static std::shared_ptr<HttpBodyReader> attach(QNetworkReply* reply, qint64 maxBytes,
                                                  std::function<void()> onData = {});

    // Whether the reply was aborted because its body is larger than the cap.
    bool tooLarge() const { return tooLarge_; }
    qint64 maxBytes() const { return maxBytes_; }
    // The whole body, once the reply has finished: what is left in the reply is read first.
    QByteArray take();

private:
    HttpBodyReader(QNetworkReply* reply, qint64 maxBytes, std::function<void()> onData);
    // False when the reply was aborted.
    bool readAvailable();

    QNetworkReply* reply_;
    qint64 maxBytes_;
    std::function<void()> onData_;
    // Pieces as read, joined once at the end: no buffer grows by doubling to twice the cap.
    QByteArrayList pieces_;
    qint64 size_ = 0;
    bool tooLarge_ = false;
};
