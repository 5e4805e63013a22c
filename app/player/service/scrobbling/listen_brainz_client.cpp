/*
 * Submits listens to ListenBrainz as JSON, authenticated by the user's token in a header. Both
 * public calls build the same track object and pass it to submit() with their listen type; only
 * the single listen carries a time. submit() wraps it, posts it and turns any status but 200 into
 * a ScrobbleException.
 */
#include "player/service/scrobbling/listen_brainz_client.h"

#include "player/service/scrobbling/scrobble_exception.h"
#include "player/service/scrobbling/scrobble_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

namespace {
const QString kListenBrainzServiceName = u"ListenBrainz"_s;

// Gives {"track_metadata": {"artist_name": ..., "track_name": ...}}, which playing_now sends as it
// stands.
QJsonObject listenBrainzTrack(const QString& artist, const QString& track) {
    QJsonObject metadata;
    metadata.insert(u"artist_name"_s, artist);
    metadata.insert(u"track_name"_s, track);
    QJsonObject listen;
    listen.insert(u"track_metadata"_s, metadata);
    return listen;
}
}  // namespace

ListenBrainzClient::ListenBrainzClient(std::shared_ptr<QNetworkAccessManager> network,
                                       ScrobblingOptions options, QString token)
    : network_(std::move(network)), options_(std::move(options)), token_(std::move(token)) {}

QCoro::Task<void> ListenBrainzClient::submitSingle(QString artist, QString track,
                                                   qint64 listenedAt) {
    QJsonObject listen = listenBrainzTrack(artist, track);
    // The time belongs beside track_metadata, not inside it.
    listen.insert(u"listened_at"_s, listenedAt);
    auto submitting = submit(u"single"_s, std::move(listen));
    co_await std::move(submitting);
}

QCoro::Task<void> ListenBrainzClient::submitPlayingNow(QString artist, QString track) {
    auto submitting = submit(u"playing_now"_s, listenBrainzTrack(artist, track));
    co_await std::move(submitting);
}

QCoro::Task<void> ListenBrainzClient::submit(QString listenType, QJsonObject listen) {
    QJsonObject document;
    document.insert(u"listen_type"_s, listenType);
    // The payload is a list even for one listen.
    document.insert(u"payload"_s, QJsonArray{listen});
    QUrl url = options_.endpoints.listenBrainzApi;
    // Drops one trailing slash so that none is doubled: "/api/" and "/api" both give
    // "/api/1/submit-listens", and "/" gives "/1/submit-listens".
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + u"/1/submit-listens"_s);
    ScrobbleHttp::Headers headers{{"Content-Type", "application/json"},
                                  {"Authorization", "Token " + token_.toUtf8()}};
    // Only a label for error texts, such as "submit-listens single"; the request does not contain
    // it.
    const QString method = u"submit-listens "_s + listenType;
    auto posting = ScrobbleHttp::post(network_, url, std::move(headers),
                                      QJsonDocument(document).toJson(QJsonDocument::Compact),
                                      kListenBrainzServiceName, method, options_.transferTimeout);
    const ScrobbleAnswer answer = co_await std::move(posting);
    if (answer.status == 200) co_return;
    // Errors come as {"code": status, "error": text}.
    const QJsonObject error = QJsonDocument::fromJson(answer.body).object();
    // A body that is not JSON leaves the message empty, and the exception then tells only the
    // status, as in "ListenBrainz submit-listens single failed 401".
    throw ScrobbleException(kListenBrainzServiceName, method, answer.status,
                            error.value(u"error"_s).toString().left(200));
}
