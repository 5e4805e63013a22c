#pragma once

#include "platform/async_lock.h"
#include "player/service/title_reporter.h"

#include <QString>

#include <functional>
#include <memory>

class LastfmService;
class ListenBrainzService;

// The one entry point of scrobbling: reports each title to Last.fm, then to ListenBrainz.
class ExposeService : public TitleReporter, public std::enable_shared_from_this<ExposeService> {
public:
    // `unixSeconds`: the wall clock of the listening times; the system's when empty.
    ExposeService(std::shared_ptr<LastfmService> lastfm,
                  std::shared_ptr<ListenBrainzService> listenBrainz,
                  std::function<qint64()> unixSeconds = {});

    // Reports go out one at a time in the order they were asked for, each with the time of
    // its call as the time its title started; every failure is logged here and none reaches
    // the caller.
    QCoro::Task<void> exposeTitleOnline(QString artist, QString title) override;

    QCoro::Task<void> authorizeLastFm(QString apiKey, QString apiSecret);
    // A failure reaches the caller.
    QCoro::Task<void> initListenBrains(QString key);

    const std::shared_ptr<LastfmService>& lastfm() const { return lastfm_; }
    const std::shared_ptr<ListenBrainzService>& listenBrainz() const { return listenBrainz_; }

private:
    QCoro::Task<void> report(QString artist, QString title, qint64 startedAt, quint64 number);

    std::shared_ptr<LastfmService> lastfm_;
    std::shared_ptr<ListenBrainzService> listenBrainz_;
    std::function<qint64()> unixSeconds_;
    AsyncLock reports_;
    // The number of the newest report: its title is the one playing.
    quint64 newest_ = 0;
};
