#pragma once

#include "common/data/outside_endpoints.h"
#include "platform/http_request_exception.h"
#include "settings/data/contributor.h"
#include "settings/data/release.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// The release API failed: no answer, an error status (403 when the anonymous rate limit is
// used up) or an answer that is not what it lists. Names the address without its query.
class ReleaseApiException : public HttpRequestException {
public:
    explicit ReleaseApiException(const QString& message, int status = 0, QString host = {},
                                 QNetworkReply::NetworkError error = QNetworkReply::NoError)
        : HttpRequestException(message, std::move(host), error), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// An anonymous client of the code-hosting service's REST API, for the project's releases and
// contributors. Tests point the base URL at a loopback server.
class ReleaseApiClient {
public:
    // A contributor list longer than this many pages is cut there.
    static constexpr int maxContributorPages = 10;

    explicit ReleaseApiClient(std::shared_ptr<QNetworkAccessManager> network,
                              QUrl baseUrl = OutsideEndpoints{}.releaseApi,
                              std::chrono::milliseconds timeout = std::chrono::seconds(15));

    // The newest release, asked for alone, with its files' download counts summed; none when
    // the repository has no release.
    QCoro::Task<std::optional<Release>> latestRelease(QString owner, QString repository);

    // Every page of the contributor list, following the answers' "next" links while they stay
    // on the API's own host.
    QCoro::Task<QList<Contributor>> contributors(QString owner, QString repository);

    const QUrl& baseUrl() const { return baseUrl_; }

    // The "next" address of a Link header, or none.
    static std::optional<QUrl> nextLink(const QByteArray& linkHeader);

private:
    struct Answer {
        QByteArray body;
        QByteArray link;
    };
    QCoro::Task<Answer> get(QUrl url);
    QUrl endpoint(const QStringList& segments) const;
    bool onApiHost(const QUrl& url) const;

    std::shared_ptr<QNetworkAccessManager> network_;
    QUrl baseUrl_;
    std::chrono::milliseconds timeout_;
};
