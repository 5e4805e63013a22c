/*
 * The constructor starts a thread that listens, answers and runs its own event loop, and blocks
 * only until the port number comes back. In that thread the end of a request's headers starts the
 * first writes, and each bytesWritten signal then tops up the socket until the full length is
 * queued.
 */
#include "support/loopback_body_server.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>

using namespace Qt::StringLiterals;

LoopbackBodyServer::LoopbackBodyServer(QByteArray contentType, qint64 length, Piece piece)
    : contentType_(std::move(contentType)), length_(length), piece_(std::move(piece)) {
    std::promise<quint16> port;
    auto ready = port.get_future();
    thread_.reset(
        QThread::create([this, &port] { serve([&port](quint16 p) { port.set_value(p); }); }));
    thread_->start();
    port_ = ready.get();
}

// The wait comes before the members are destroyed, because the thread reads contentType_, length_
// and piece_ through this.
LoopbackBodyServer::~LoopbackBodyServer() {
    thread_->quit();
    thread_->wait();
}

QString LoopbackBodyServer::url(const QString& path) const {
    return u"http://127.0.0.1:%1%2"_s.arg(port_).arg(path);
}

namespace {
constexpr qint64 kPiece = 256 * 1024;
constexpr qint64 kAhead = 1024 * 1024;  // written ahead of the reader at most
}  // namespace

void LoopbackBodyServer::serve(std::function<void(quint16)> ready) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        QTcpSocket* socket = server.nextPendingConnection();
        // -1 until the request headers are seen, then the count of body bytes queued; both
        // handlers of the socket share it.
        auto sent = std::make_shared<qint64>(-1);
        auto feed = [this, socket, sent] {
            // The limit is tested before a piece is added, so the queue can pass kAhead by almost
            // one piece.
            while (*sent >= 0 && *sent < length_ && socket->bytesToWrite() < kAhead) {
                const QByteArray bytes = piece_(*sent, std::min(kPiece, length_ - *sent));
                if (bytes.isEmpty()) break;
                socket->write(bytes);
                *sent += bytes.size();
            }
            // Closes only once the socket's buffer is empty too.
            if (*sent == length_ && socket->bytesToWrite() == 0) socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, sent, feed] {
            if (*sent >= 0 || !socket->readAll().contains("\r\n\r\n")) return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType_ +
                          "\r\nContent-Length: " + QByteArray::number(length_) +
                          "\r\nConnection: close\r\n\r\n");
            *sent = 0;
            feed();
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    ready(server.serverPort());
    QEventLoop loop;  // until the thread's quit
    loop.exec();
}
