#include "player/service/scrobbling/scrobble_http.h"

#include "platform/completer.h"
#include "platform/http_body_reader.h"
#include "platform/origin_redirect_guard.h"
#include "player/service/scrobbling/scrobble_exception.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// A scrobbling answer is a few lines of JSON; a larger one is no such answer.
constexpr qint64 scrobbleAnswerMaxBytes = 1024 * 1024;
}  // namespace

QByteArray ScrobbleHttp::formBody(const ScrobbleFields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QCoro::Task<ScrobbleAnswer> ScrobbleHttp::post(std::shared_ptr<QNetworkAccessManager> network,
                                               QNetworkRequest request, QByteArray body,
                                               QString service, QString method,
                                               std::chrono::milliseconds timeout) {
    request.setTransferTimeout(int(timeout.count()));
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Tavelune"_s);
    // Keys and tokens go in headers and bodies: they stay with the service's origin.
    OriginRedirectGuard::prepare(request);
    Completer<ScrobbleAnswer> completer;
    const Future<ScrobbleAnswer> answered = completer.future();
    HttpBodyReader::prepare(request);
    QNetworkReply* reply = network->post(request, body);
    const QString host = request.url().host();
    const std::shared_ptr<HttpBodyReader> reader =
        HttpBodyReader::attach(reply, scrobbleAnswerMaxBytes);
    const std::shared_ptr<OriginRedirectGuard> redirects = OriginRedirectGuard::attach(reply);
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, reader, redirects, completer, service, method, host]() mutable {
                         reply->deleteLater();
                         const int status =
                             reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                         const auto error = reply->error();
                         auto fail = [&](const QString& what) {
                             completer.completeError(std::make_exception_ptr(
                                 ScrobbleException(service, method, 0, what, host, error)));
                         };
                         if (redirects->refusedTarget())
                             return fail(u"sent on to another server, not followed"_s);
                         if (reader->tooLarge()) return fail(u"the answer is too large"_s);
                         if (status == 0 && error != QNetworkReply::NoError) {
                             // errorString() holds the address: only the kind of failure here.
                             const bool silent = error == QNetworkReply::OperationCanceledError ||
                                                 error == QNetworkReply::TimeoutError;
                             const QString what = silent ? u"no answer in time"_s
                                                         : u"network error %1"_s.arg(int(error));
                             return fail(what);
                         }
                         completer.complete(ScrobbleAnswer{status, reader->take()});
                     });
    co_return co_await answered;
}
