#pragma once

#include <QNetworkReply>
#include <QString>

#include <optional>
#include <stdexcept>

// The connection itself failed, below HTTP: refused, unknown host, no connection in time or no
// network. Names the host only.
class SocketException : public std::runtime_error {
public:
    SocketException(QString host, QNetworkReply::NetworkError error);

    const QString& host() const { return host_; }
    QNetworkReply::NetworkError error() const { return error_; }

    // Whether a reply's error is such a failure, rather than one of HTTP, TLS, a proxy or a
    // cancel.
    static bool isSocketError(QNetworkReply::NetworkError error);

private:
    QString host_;
    QNetworkReply::NetworkError error_;
};

// A request of an HTTP client that failed: no answer, an error status or an answer the client
// cannot use. The clients' own failures derive from it. It keeps the request's host, never its
// address: a query may hold keys.
class HttpRequestException : public std::runtime_error {
public:
    explicit HttpRequestException(const QString& message, QString host = {},
                                  QNetworkReply::NetworkError error = QNetworkReply::NoError);

    QString message() const { return QString::fromStdString(what()); }
    const QString& host() const { return host_; }
    QNetworkReply::NetworkError networkError() const { return error_; }
    // The socket failure the request failed of, if that is why.
    std::optional<SocketException> socketCause() const;

private:
    QString host_;
    QNetworkReply::NetworkError error_;
};
