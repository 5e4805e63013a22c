/*
 * Builds the texts of the two network exceptions and sorts Qt's error codes into connection
 * failures and the rest. A failed request keeps its host and code, from which `socketCause()`
 * makes the matching socket exception when asked.
 */
#include "platform/http_request_exception.h"

using namespace Qt::StringLiterals;

namespace {

QString socketFailureText(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            return u"connection refused"_s;
        case QNetworkReply::HostNotFoundError:
            return u"host not found"_s;
        case QNetworkReply::TimeoutError:
            return u"no connection in time"_s;
        default:
            // Also reached by codes that `isSocketError()` accepts but that have no wording here,
            // such as `UnknownNetworkError`, which reads "network error 99".
            return u"network error %1"_s.arg(int(error));
    }
}

}  // namespace

// The base class is initialised first, so the text is built from `host` before it is moved into
// the member.
SocketException::SocketException(QString host, QNetworkReply::NetworkError error)
    : std::runtime_error(
          (u"Cannot connect to "_s + host + u": "_s + socketFailureText(error)).toStdString()),
      host_(std::move(host)),
      error_(error) {}

bool SocketException::isSocketError(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        // What an unreachable network comes as.
        case QNetworkReply::UnknownNetworkError:
            return true;
        // `NoError` ends up here too, so a request exception created without a code reports no
        // socket cause.
        default:
            return false;
    }
}

HttpRequestException::HttpRequestException(const QString& message, QString host,
                                           QNetworkReply::NetworkError error)
    : std::runtime_error(
          (message.isEmpty() ? u"The request to "_s + host + u" failed"_s : message).toStdString()),
      host_(std::move(host)),
      error_(error) {}

std::optional<SocketException> HttpRequestException::socketCause() const {
    if (!SocketException::isSocketError(error_)) return std::nullopt;
    return SocketException(host_, error_);
}
