#include "player/service/scrobbling/expose_service.h"

#include "platform/logger.h"
#include "player/service/scrobbling/lastfm_service.h"
#include "player/service/scrobbling/listen_brainz_service.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

ExposeService::ExposeService(std::shared_ptr<LastfmService> lastfm,
                             std::shared_ptr<ListenBrainzService> listenBrainz,
                             std::function<qint64()> unixSeconds)
    : lastfm_(std::move(lastfm)),
      listenBrainz_(std::move(listenBrainz)),
      unixSeconds_(unixSeconds ? std::move(unixSeconds)
                               : [] { return QDateTime::currentSecsSinceEpoch(); }) {}

QCoro::Task<void> ExposeService::exposeTitleOnline(QString artist, QString title) {
    // A report outlives its caller's wait: the player does not wait for it.
    auto self = weak_from_this().lock();
    // Read now, not when the report's turn comes behind a slow service.
    const qint64 startedAt = unixSeconds_();
    // Every report ends the one before, also one that sends nothing.
    const quint64 number = ++newest_;
    // A listen names an artist and a track: one without either is never sent.
    if (artist.trimmed().isEmpty() || title.trimmed().isEmpty()) co_return;
    auto work = [this, artist, title, startedAt, number]() {
        return report(artist, title, startedAt, number);
    };
    auto reporting = reports_.synchronized(std::move(work));
    try {
        co_await std::move(reporting);
    } catch (const std::exception& error) {
        Logger::e(QString::fromUtf8(error.what()), u"ExposeService"_s);
    }
}

QCoro::Task<void> ExposeService::report(QString artist, QString title, qint64 startedAt,
                                        quint64 number) {
    // Picks up credentials stored since the last report.
    if (!listenBrainz_->hasClient()) {
        auto initializing = listenBrainz_->init();
        co_await std::move(initializing);
    }
    if (!lastfm_->isAuthorized()) {
        auto initializing = lastfm_->init();
        co_await std::move(initializing);
    }
    auto toLastfm = lastfm_->exposeTitleToLastfm(artist, title, startedAt);
    co_await std::move(toLastfm);
    // A newer report means this title has ended: it is no longer playing now.
    auto stillPlaying = [this, number] { return number == newest_; };
    auto toListenBrainz =
        listenBrainz_->exposeTrackToListenBrainz(artist, title, startedAt, stillPlaying);
    co_await std::move(toListenBrainz);
}

QCoro::Task<void> ExposeService::authorizeLastFm(QString apiKey, QString apiSecret) {
    auto self = weak_from_this().lock();
    auto authorizing = lastfm_->authorize(std::move(apiKey), std::move(apiSecret));
    co_await std::move(authorizing);
}

QCoro::Task<void> ExposeService::initListenBrains(QString key) {
    auto self = weak_from_this().lock();
    auto initializing = listenBrainz_->init(std::move(key), true);
    co_await std::move(initializing);
}
