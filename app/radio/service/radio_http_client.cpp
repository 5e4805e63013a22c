/*
 * Builds percent-encoded URLs and runs GET requests under a stall time-out and a body cap that are
 * fixed at construction. join puts a URL together from parts that are already encoded; get passes
 * a URL to OutsideRequest::send with the limits and sorts the outcome. Cancelled, too large,
 * stalled and status 0 become exceptions, and what is left is returned as status and body.
 */
#include "radio/service/radio_http_client.h"

#include "platform/outside_request.h"
#include "radio/data/radio_format_exception.h"
#include "radio/data/radio_network_exception.h"

#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

RadioHttpClient::RadioHttpClient(std::shared_ptr<QNetworkAccessManager> network,
                                 std::chrono::milliseconds transferTimeout, qint64 maxBodyBytes)
    : network_(std::move(network)),
      transferTimeout_(transferTimeout),
      maxBodyBytes_(maxBodyBytes) {}

QByteArray RadioHttpClient::pathSegment(const QString& text) {
    return QUrl::toPercentEncoding(text);
}

QByteArray RadioHttpClient::query(const QueryItems& items) {
    QByteArray out;
    for (const auto& [key, value] : items) {
        // The first item adds at least "=", even with an empty key and value, so from the second
        // item on the separator is written.
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

QUrl RadioHttpClient::join(const QUrl& base, const QByteArray& encodedPath,
                           const QueryItems& items) {
    QByteArray text = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (text.endsWith('/')) text.chop(1);
    text += encodedPath;
    if (!items.isEmpty()) text += '?' + query(items);
    // The text is encoded already, so StrictMode is used to take it as it stands; text that breaks
    // the URL syntax gives an invalid QUrl instead of a repaired one.
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QCoro::Task<RadioHttpAnswer> RadioHttpClient::get(QUrl url, Headers headers,
                                                  std::optional<int> maxRedirects) {
    // Everything used after the first suspension is copied into the frame: the client may
    // be gone by then.
    const auto timeout = transferTimeout_;
    const qint64 limit = maxBodyBytes_;
    const QString host = url.host();

    OutsideRequest request;
    request.url = url;
    request.headers = std::move(headers);
    request.maxRedirects = maxRedirects;
    request.stallTimeout = timeout;
    request.maxBodyBytes = limit;
    // This is the last use of a member: network_ is dereferenced before the coroutine suspends.
    auto sending = OutsideRequest::send(*network_, std::move(request));
    OutsideRequest::Answer answer = co_await std::move(sending);
    if (answer.gone) throw RadioNetworkException(u"The request to %1 was cancelled"_s.arg(host));
    if (answer.tooLarge) {
        throw RadioFormatException(
            u"The answer of %1 is larger than %2 bytes"_s.arg(host).arg(limit));
    }
    if (answer.timeout == OutsideRequest::Timeout::stall) {
        throw RadioNetworkException(
            u"%1 sent nothing for %2 s"_s.arg(host).arg(double(timeout.count()) / 1000.0), true);
    }
    // Status 0 is tested last, so that cancellation, size and stall are reported with their own
    // messages first.
    if (answer.status == 0) throw RadioNetworkException(answer.errorString);
    co_return RadioHttpAnswer{answer.status, std::move(answer.body)};
}
