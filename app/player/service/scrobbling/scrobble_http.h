#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <utility>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

using ScrobbleFields = QList<std::pair<QString, QString>>;

// An HTTP answer of a scrobbling service, whatever its status.
struct ScrobbleAnswer {
    int status = 0;
    QByteArray body;
};

// The one way the scrobbling clients reach their services: POST only, so that no key,
// token or signature ends up in an address.
class ScrobbleHttp {
public:
    // application/x-www-form-urlencoded, UTF-8, every reserved character escaped ('+' too).
    static QByteArray formBody(const ScrobbleFields& fields);

    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // Answers any HTTP status; a failed connection or a server silent for `timeout` throws
    // ScrobbleException naming `service` and `method`.
    static QCoro::Task<ScrobbleAnswer> post(std::shared_ptr<QNetworkAccessManager> network,
                                            QUrl url, Headers headers, QByteArray body,
                                            QString service, QString method,
                                            std::chrono::milliseconds timeout);
};
