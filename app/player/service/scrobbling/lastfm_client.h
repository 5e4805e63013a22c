#pragma once

#include "player/service/scrobbling/scrobble_http.h"
#include "player/service/scrobbling/scrobbling_options.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

// What the authorisation gives: the session key and the user's name.
struct LastfmSession {
    QString key;
    QString name;
};

// Last.fm's web service: the desktop authorisation (token, approval page, session) and the
// track scrobble. Every call is a signed POST; the secret only signs and never travels.
// Authorised when it carries a session.
class LastfmClient {
public:
    LastfmClient(std::shared_ptr<QNetworkAccessManager> network, ScrobblingOptions options,
                 QString apiKey, QString apiSecret, std::optional<LastfmSession> session = {});

    bool isAuthorized() const { return session_.has_value(); }
    const QString& apiKey() const { return apiKey_; }
    const QString& apiSecret() const { return apiSecret_; }
    const std::optional<LastfmSession>& session() const { return session_; }

    // A token for the approval page.
    QCoro::Task<QString> requestToken();
    // The page where the user approves the token.
    QUrl authorizationUrl(const QString& token) const;
    // Exchanges an approved token for a session: an authorised client with the same key.
    QCoro::Task<std::shared_ptr<LastfmClient>> finishAuthorization(QString token);
    // Needs a session.
    QCoro::Task<void> scrobble(QString artist, QString track, qint64 startedAt);

    // api_sig: the lower-case hex MD5 of every field but format and callback, sorted by name,
    // each name followed by its value, then the secret; all UTF-8.
    static QString signature(const ScrobbleFields& fields, const QString& secret);

private:
    // Signs and posts one method; the answer's JSON object, or ScrobbleException with the
    // service's error code and message.
    QCoro::Task<QJsonObject> call(QString method, ScrobbleFields fields);

    std::shared_ptr<QNetworkAccessManager> network_;
    ScrobblingOptions options_;
    QString apiKey_;
    QString apiSecret_;
    std::optional<LastfmSession> session_;
};
