#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

// Answers every HTTP request on loopback with one 200 body of a fixed length, written as fast
// as the client reads, from its own thread so that the measured thread only receives. The body
// comes in pieces from `piece(offset, maxBytes)`, so a large one is never held whole.
class LoopbackBodyServer {
public:
    using Piece = std::function<QByteArray(qint64 offset, qint64 maxBytes)>;

    LoopbackBodyServer(QByteArray contentType, qint64 length, Piece piece);
    ~LoopbackBodyServer();

    // The address of `path` on this server.
    QString url(const QString& path) const;

private:
    void serve(std::function<void(quint16)> ready);

    QByteArray contentType_;
    qint64 length_;
    Piece piece_;
    std::unique_ptr<QThread> thread_;
    quint16 port_ = 0;
};
