#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/family.h"
#include "podcasts/data/podcast_short_info.h"

#include <QString>

#include <optional>

// The stored name, artist, image and description of one podcast; none when it is not
// stored. One per feed URL, dropped when nothing watches it.
class PodcastShortInfoManager : public AsyncManager<std::optional<PodcastShortInfo>> {
public:
    explicit PodcastShortInfoManager(QString feedUrl) : feedUrl_(std::move(feedUrl)) {}
    const QString& feedUrl() const { return feedUrl_; }

protected:
    QCoro::Task<std::optional<PodcastShortInfo>> build(Ref& ref) override;

private:
    QString feedUrl_;
};

inline const Family<PodcastShortInfoManager, QString> podcastShortInfoManagerProvider{
    "podcastShortInfoManagerProvider", Lifetime::autoDispose};
