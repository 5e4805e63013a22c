#pragma once

#include "platform/async_lock.h"
#include "player/service/title_reporter.h"

#include <QString>

#include <memory>

class LastfmService;
class ListenBrainzService;

// The one entry point of scrobbling: reports each title to Last.fm, then to ListenBrainz.
class ExposeService : public TitleReporter, public std::enable_shared_from_this<ExposeService> {
public:
    ExposeService(std::shared_ptr<LastfmService> lastfm,
                  std::shared_ptr<ListenBrainzService> listenBrainz);

    // Reports go out one at a time in the order they were asked for; every failure is logged
    // here and none reaches the caller.
    QCoro::Task<void> exposeTitleOnline(QString artist, QString title) override;

    QCoro::Task<void> authorizeLastFm(QString apiKey, QString apiSecret);
    // A failure reaches the caller.
    QCoro::Task<void> initListenBrains(QString key);

    const std::shared_ptr<LastfmService>& lastfm() const { return lastfm_; }
    const std::shared_ptr<ListenBrainzService>& listenBrainz() const { return listenBrainz_; }

private:
    QCoro::Task<void> report(QString artist, QString title);

    std::shared_ptr<LastfmService> lastfm_;
    std::shared_ptr<ListenBrainzService> listenBrainz_;
    AsyncLock reports_;
};
