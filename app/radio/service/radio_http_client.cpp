#include "radio/service/radio_http_client.h"

#include "platform/clock.h"
#include "platform/completer.h"
#include "platform/http_body_reader.h"
#include "radio/data/radio_format_exception.h"
#include "radio/data/radio_network_exception.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
struct RadioPendingGet {
    Completer<void> done;
    bool timedOut = false;
};
}  // namespace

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
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QCoro::Task<RadioHttpAnswer> RadioHttpClient::get(QUrl url, Headers headers,
                                                  std::optional<int> maxRedirects) {
    // Everything used after the first suspension is copied into the frame: the client may
    // be gone by then.
    const auto timeout = transferTimeout_;
    const qint64 limit = maxBodyBytes_;
    const QString host = url.host();

    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (maxRedirects) request.setMaximumRedirectsAllowed(*maxRedirects);
    auto state = std::make_shared<RadioPendingGet>();
    HttpBodyReader::prepare(request);
    QNetworkReply* reply = network_->get(request);
    QPointer<QNetworkReply> guarded(reply);

    std::shared_ptr<ClockTimer> stallTimer = Clock::instance().createTimer();
    std::function<void()> onStall = [guarded, state]() {
        state->timedOut = true;
        if (guarded) guarded->abort();
    };
    stallTimer->start(timeout, onStall);
    std::weak_ptr<ClockTimer> weakTimer = stallTimer;
    auto onData = [weakTimer, onStall, timeout]() {
        if (auto timer = weakTimer.lock()) timer->start(timeout, onStall);
    };
    const std::shared_ptr<HttpBodyReader> body = HttpBodyReader::attach(reply, limit, onData);
    QObject::connect(reply, &QNetworkReply::finished, reply, [state]() { state->done.complete(); });

    Future<void> finished = state->done.future();
    co_await finished;
    stallTimer.reset();
    if (!guarded) throw RadioNetworkException(u"The request to %1 was cancelled"_s.arg(host));
    reply->disconnect();
    reply->deleteLater();
    if (body->tooLarge()) {
        throw RadioFormatException(
            u"The answer of %1 is larger than %2 bytes"_s.arg(host).arg(limit));
    }
    if (state->timedOut) {
        throw RadioNetworkException(
            u"%1 sent nothing for %2 s"_s.arg(host).arg(double(timeout.count()) / 1000.0), true);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw RadioNetworkException(reply->errorString());
    co_return RadioHttpAnswer{status.toInt(), body->take()};
}
