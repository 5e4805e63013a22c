#include "player/service/scrobbling/scrobble_http.h"

#include "platform/completer.h"
#include "player/service/scrobbling/scrobble_exception.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

using namespace Qt::StringLiterals;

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
    Completer<ScrobbleAnswer> completer;
    const Future<ScrobbleAnswer> answered = completer.future();
    QNetworkReply* reply = network->post(request, body);
    const QString host = request.url().host();
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, completer, service, method, host]() mutable {
                         reply->deleteLater();
                         const int status =
                             reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                         const auto error = reply->error();
                         if (status == 0 && error != QNetworkReply::NoError) {
                             // errorString() holds the address: only the kind of failure here.
                             const bool silent = error == QNetworkReply::OperationCanceledError ||
                                                 error == QNetworkReply::TimeoutError;
                             const QString what = silent ? u"no answer in time"_s
                                                         : u"network error %1"_s.arg(int(error));
                             completer.completeError(std::make_exception_ptr(
                                 ScrobbleException(service, method, 0, what, host, error)));
                             return;
                         }
                         completer.complete(ScrobbleAnswer{status, reply->readAll()});
                     });
    co_return co_await answered;
}
