/*
 * Builds signed form requests for Last.fm's web service and turns each JSON answer into a value or
 * a ScrobbleException. The public coroutines add their own fields and go through call(), which
 * signs, posts and checks the answer. Authorisation runs in order: requestToken(), the user's
 * approval at authorizationUrl(), then finishAuthorization(), which hands back a second client
 * that carries the session. Only a client with a session can scrobble.
 */
#include "player/service/scrobbling/lastfm_client.h"

#include "player/service/scrobbling/scrobble_exception.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString kLastfmServiceName = u"Last.fm"_s;
}  // namespace

LastfmClient::LastfmClient(std::shared_ptr<QNetworkAccessManager> network,
                           ScrobblingOptions options, QString apiKey, QString apiSecret,
                           std::optional<LastfmSession> session)
    : network_(std::move(network)),
      options_(std::move(options)),
      apiKey_(std::move(apiKey)),
      apiSecret_(std::move(apiSecret)),
      session_(std::move(session)) {}

// With api_key "K", method "auth.getToken" and secret "S", the hashed text is
// "api_keyKmethodauth.getTokenS". No separators or escapes go in, so it differs from the form
// body.
QString LastfmClient::signature(const ScrobbleFields& fields, const QString& secret) {
    ScrobbleFields signedFields;
    for (const auto& field : fields)
        if (field.first != u"format"_s && field.first != u"callback"_s) signedFields << field;
    std::stable_sort(signedFields.begin(), signedFields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray text;
    for (const auto& [name, value] : signedFields) text += name.toUtf8() + value.toUtf8();
    text += secret.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

QCoro::Task<QJsonObject> LastfmClient::call(QString method, ScrobbleFields fields) {
    fields.prepend({u"api_key"_s, apiKey_});
    fields.prepend({u"method"_s, method});
    // Signed before api_sig itself is appended, because signature() leaves out only format and
    // callback and would otherwise hash an earlier signature too.
    fields << std::pair{u"api_sig"_s, signature(fields, apiSecret_)};
    fields << std::pair{u"format"_s, u"json"_s};
    ScrobbleHttp::Headers headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    auto posting = ScrobbleHttp::post(network_, options_.endpoints.lastFmApi, std::move(headers),
                                      ScrobbleHttp::formBody(fields), kLastfmServiceName, method,
                                      options_.transferTimeout);
    const ScrobbleAnswer answer = co_await std::move(posting);

    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    // A body that is not a JSON object gives an empty object here, so such an answer passes the
    // error test and is caught by the status or isObject() check below.
    const QJsonObject object = document.object();
    // Errors come as {"error": code, "message": text}, with or without an HTTP error status.
    if (object.contains(u"error"_s)) {
        // Tested before the HTTP status so that the service's own code wins: status 403 with
        // {"error": 14} is reported as 14, not 403.
        throw ScrobbleException(kLastfmServiceName, method, object.value(u"error"_s).toInt(),
                                object.value(u"message"_s).toString().left(200));
    }
    if (answer.status != 200)
        throw ScrobbleException(kLastfmServiceName, method, answer.status, u"HTTP status"_s);
    if (!document.isObject())
        throw ScrobbleException(kLastfmServiceName, method, 0, u"the answer is not JSON"_s);
    co_return object;
}

QCoro::Task<QString> LastfmClient::requestToken() {
    auto calling = call(u"auth.getToken"_s, {});
    const QJsonObject answer = co_await std::move(calling);
    const QString token = answer.value(u"token"_s).toString();
    // A missing token and one that is not a string both read as empty.
    if (token.isEmpty())
        throw ScrobbleException(kLastfmServiceName, u"auth.getToken"_s, 0,
                                u"the answer holds no token"_s);
    co_return token;
}

QUrl LastfmClient::authorizationUrl(const QString& token) const {
    QUrl url = options_.endpoints.lastFmAuthPage;
    QUrlQuery query;
    // QUrlQuery takes its values as already percent-encoded text, so they are escaped first;
    // otherwise a literal "%41" would be read as "A".
    query.addQueryItem(u"api_key"_s, QString::fromLatin1(QUrl::toPercentEncoding(apiKey_)));
    query.addQueryItem(u"token"_s, QString::fromLatin1(QUrl::toPercentEncoding(token)));
    url.setQuery(query);
    return url;
}

QCoro::Task<std::shared_ptr<LastfmClient>> LastfmClient::finishAuthorization(QString token) {
    ScrobbleFields fields{{u"token"_s, token}};
    auto calling = call(u"auth.getSession"_s, std::move(fields));
    const QJsonObject answer = co_await std::move(calling);
    const QJsonObject session = answer.value(u"session"_s).toObject();
    const QString key = session.value(u"key"_s).toString();
    const QString name = session.value(u"name"_s).toString();
    if (key.isEmpty())
        throw ScrobbleException(kLastfmServiceName, u"auth.getSession"_s, 0,
                                u"the answer holds no session"_s);
    // This client stays without a session; the new one shares its network manager, options and key
    // pair. Only the session key is required, the name may be empty.
    co_return std::make_shared<LastfmClient>(network_, options_, apiKey_, apiSecret_,
                                             LastfmSession{key, name});
}

QCoro::Task<void> LastfmClient::scrobble(QString artist, QString track, qint64 startedAt) {
    if (!session_)
        throw ScrobbleException(kLastfmServiceName, u"track.scrobble"_s, 0, u"not authorised"_s);
    ScrobbleFields fields{{u"artist"_s, artist},
                          {u"track"_s, track},
                          {u"timestamp"_s, QString::number(startedAt)},
                          {u"sk"_s, session_->key}};
    // The answer's content is not needed: call() has already thrown for an error object, a status
    // other than 200 or a body that is no object.
    auto calling = call(u"track.scrobble"_s, std::move(fields));
    (void)co_await std::move(calling);
}
