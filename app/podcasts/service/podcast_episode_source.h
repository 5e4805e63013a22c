#pragma once

#include "common/navigation/play_anywhere_episode_source.h"

#include <memory>

class PodcastService;

// Play-anywhere's episodes of a podcast page: the stored episodes when the feed was stored
// with its picture, else the feed loaded (and stored) afresh.
class PodcastEpisodeSource : public PlayAnywhereEpisodeSource {
public:
    explicit PodcastEpisodeSource(std::shared_ptr<PodcastService> service)
        : service_(std::move(service)) {}
    QCoro::Task<QList<Audio>> findEpisodes(QString feedUrl) override;

private:
    std::shared_ptr<PodcastService> service_;
};
