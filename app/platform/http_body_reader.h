#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <functional>
#include <memory>

class QNetworkReply;
class QNetworkRequest;

// Every body read from outside: taken from the reply as it arrives, with Qt's own buffer bounded
// too, so an endless or oversized answer costs at most its cap in memory. The reply is aborted
// the moment the body (or its announced length) passes the cap. A gzip or deflate body is
// inflated here, piece by piece, and the cap holds for what it inflates to: Qt's own inflating
// knows no cap of ours, and a compression bomb would only end at the time-out.
class HttpBodyReader {
public:
    // Call on every request whose reply is attached: it asks for gzip or deflate itself, so Qt
    // hands the body over as it came.
    static void prepare(QNetworkRequest& request);

    // Qt's read buffer of a reply: the socket is not read further until we take it.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    // Attach before the event loop runs again. `onData` (may be empty) is called after each
    // piece that kept within the cap: a stall timer restarts there.
    static std::shared_ptr<HttpBodyReader> attach(QNetworkReply* reply, qint64 maxBytes,
                                                  std::function<void()> onData = {});

    // Whether the reply was aborted because its body, inflated, is larger than the cap.
    bool tooLarge() const { return tooLarge_; }
    // The body's bytes as they came over the wire (what a Content-Length counts).
    qint64 receivedBytes() const { return received_; }
    qint64 maxBytes() const { return maxBytes_; }
    // The whole body, once the reply has finished: what is left in the reply is read first.
    // Empty when its compression is broken or cut short: no parser gets half a body.
    QByteArray take();

    ~HttpBodyReader();

private:
    struct Inflater;

    HttpBodyReader(QNetworkReply* reply, qint64 maxBytes, std::function<void()> onData);
    // False when the reply was aborted.
    bool readAvailable();
    // Keeps a piece of the body, inflated when it came compressed; false past the cap.
    bool keep(QByteArray piece);
    void startInflating();

    QNetworkReply* reply_;
    qint64 maxBytes_;
    std::function<void()> onData_;
    // Pieces as read, joined once at the end: no buffer grows by doubling to twice the cap.
    QByteArrayList pieces_;
    qint64 size_ = 0;
    qint64 received_ = 0;
    bool tooLarge_ = false;
    std::unique_ptr<Inflater> inflater_;
};
