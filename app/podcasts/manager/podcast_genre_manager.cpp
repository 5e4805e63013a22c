#include "podcasts/manager/podcast_genre_manager.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

QCoro::Task<std::optional<QString>> PodcastGenreManager::build(Ref&) {
    return ServiceRegistry::instance().get<PodcastService>()->findPodcastGenre(feedUrl_);
}

QCoro::Task<void> PodcastGenreManager::updateGenre(QString genreName) {
    QPointer<PodcastGenreManager> self(this);
    auto storing =
        ServiceRegistry::instance().get<PodcastService>()->addPodcastGenre(feedUrl_, genreName);
    co_await std::move(storing);
    if (!self) co_return;
    setData(std::optional<QString>(genreName));
}
