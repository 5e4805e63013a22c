/*
 * Reads the genre stored for one feed and lets a caller replace it; the state follows only after
 * the service has stored the new name.
 */
#include "podcasts/manager/podcast_genre_manager.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

std::unique_ptr<PodcastGenreManager> PodcastGenreManager::fromServices(ServiceRegistry& services,
                                                                       const QString& feedUrl) {
    return std::make_unique<PodcastGenreManager>(LazyService<PodcastService>::in(services),
                                                 feedUrl);
}

QCoro::Task<std::optional<QString>> PodcastGenreManager::build(Ref&) {
    return service_->findPodcastGenre(feedUrl_);
}

QCoro::Task<void> PodcastGenreManager::updateGenre(QString genreName) {
    QPointer<PodcastGenreManager> self(this);
    auto storing = service_->addPodcastGenre(feedUrl_, genreName);
    co_await std::move(storing);
    if (!self) co_return;
    // Reached only if storing did not throw, so a failure leaves the old genre in the state. The
    // name is shown without reading it back.
    setData(std::optional<QString>(genreName));
}
