/*
 * Hands each lookup to the podcast service with its store allowed, so stored episodes can spare a
 * network load.
 */
#include "podcasts/service/podcast_episode_source.h"

#include "podcasts/service/podcast_service.h"

QCoro::Task<QList<Audio>> PodcastEpisodeSource::findEpisodes(QString feedUrl) {
    auto service = service_;
    auto finding = service->findEpisodes(std::move(feedUrl), true);
    co_return co_await std::move(finding);
}
