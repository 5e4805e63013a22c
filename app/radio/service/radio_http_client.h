#pragma once

#include "radio/data/radio_http_answer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// GET requests of the radio: each with a transfer time-out on the application clock and a
// cap on the body, so a silent or endless server cannot hold a page.
class RadioHttpClient {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using QueryItems = QList<std::pair<QString, QString>>;

    RadioHttpClient(std::shared_ptr<QNetworkAccessManager> network,
                    std::chrono::milliseconds transferTimeout, qint64 maxBodyBytes);

    // An HTTP error status is an answer too. Throws RadioNetworkException when no answer
    // came (refused, unknown host, no progress within the time-out) and RadioFormatException
    // when the body grows beyond the cap. Redirects are followed, never to a less safe
    // scheme; after maxRedirects of them the last redirect is the answer.
    QCoro::Task<RadioHttpAnswer> get(QUrl url, Headers headers = {},
                                     std::optional<int> maxRedirects = std::nullopt);

    // A text as one path segment: everything but letters, digits and "-._~" is
    // percent-encoded, "/", "?", "#" and "%" included.
    static QByteArray pathSegment(const QString& text);
    // "k=v&..." with keys and values encoded the same way; "+" too, which servers read as a
    // blank otherwise.
    static QByteArray query(const QueryItems& items);
    // base (without trailing "/") + encoded path + "?" + query when there is one.
    static QUrl join(const QUrl& base, const QByteArray& encodedPath, const QueryItems& items = {});

private:
    std::shared_ptr<QNetworkAccessManager> network_;
    std::chrono::milliseconds transferTimeout_;
    qint64 maxBodyBytes_;
};
