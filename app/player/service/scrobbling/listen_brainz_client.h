/*
 * Declares a client whose token is fixed at construction, so a new token needs a new client.
 */
#pragma once

#include "player/service/scrobbling/scrobbling_options.h"

#include <QJsonObject>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// ListenBrainz's listen submissions with the user's token.
class ListenBrainzClient {
public:
    ListenBrainzClient(std::shared_ptr<QNetworkAccessManager> network, ScrobblingOptions options,
                       QString token);

    const QString& token() const { return token_; }

    // `listenedAt` is in Unix seconds.
    QCoro::Task<void> submitSingle(QString artist, QString track, qint64 listenedAt);
    QCoro::Task<void> submitPlayingNow(QString artist, QString track);

private:
    // Shared by both submissions; throws ScrobbleException on any HTTP status other than 200.
    QCoro::Task<void> submit(QString listenType, QJsonObject listen);

    std::shared_ptr<QNetworkAccessManager> network_;
    ScrobblingOptions options_;
    QString token_;
};
