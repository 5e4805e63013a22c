/*
 * Encodes form fields and performs the POST that both scrobbling clients use. An answer with an
 * HTTP status goes back to the client, which judges it; a refused redirect, an oversized body or a
 * failed connection becomes a ScrobbleException.
 */
#include "player/service/scrobbling/scrobble_http.h"

#include "platform/outside_request.h"
#include "player/service/scrobbling/scrobble_exception.h"

#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

namespace {
// A scrobbling answer is a few lines of JSON; a larger one is no such answer.
constexpr qint64 scrobbleAnswerMaxBytes = 1024 * 1024;
}  // namespace

// The fields artist "A&B" and track "C+D" give "artist=A%26B&track=C%2BD"; the order of the list
// is kept.
QByteArray ScrobbleHttp::formBody(const ScrobbleFields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QCoro::Task<ScrobbleAnswer> ScrobbleHttp::post(std::shared_ptr<QNetworkAccessManager> network,
                                               QUrl url, Headers headers, QByteArray body,
                                               QString service, QString method,
                                               std::chrono::milliseconds timeout) {
    OutsideRequest request;
    request.url = url;
    request.postBody = std::move(body);
    request.headers = std::move(headers);
    request.headers.append(std::pair<QByteArray, QByteArray>("User-Agent", "Tavelune"));
    request.transferTimeout = timeout;
    // Keys and tokens go in headers and bodies: they stay with the service's origin.
    request.redirects = OutsideRequest::Redirects::sameOrigin;
    request.maxBodyBytes = scrobbleAnswerMaxBytes;
    // The shared_ptr parameter lives in this coroutine's frame and keeps the manager alive during
    // the request.
    auto sending = OutsideRequest::send(*network, std::move(request));
    OutsideRequest::Answer answer = co_await std::move(sending);
    // Code 0 marks a failure without a service code or HTTP status, and only the host of the
    // address is passed on.
    auto failed = [&](const QString& what) {
        return ScrobbleException(service, method, 0, what, url.host(), answer.error);
    };
    if (answer.refusedTarget) throw failed(u"sent on to another server, not followed"_s);
    if (answer.tooLarge) throw failed(u"the answer is too large"_s);
    // The status decides, not the error alone: Qt also reports an error for a 404, yet that answer
    // must reach the client.
    if (answer.status == 0 && (answer.error != QNetworkReply::NoError || answer.gone)) {
        // errorString() holds the address: only the kind of failure here.
        const bool silent = answer.failure() == OutsideRequest::Failure::timedOut;
        throw failed(silent ? u"no answer in time"_s
                            : u"network error %1"_s.arg(int(answer.error)));
    }
    co_return ScrobbleAnswer{answer.status, std::move(answer.body)};
}
