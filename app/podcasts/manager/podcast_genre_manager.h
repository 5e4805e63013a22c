#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/family.h"

#include <QString>

#include <memory>
#include <optional>

class PodcastService;

// The genre name stored for one podcast, if any. One per feed URL, dropped when nothing
// watches it; an unsubscribe or a clean-up of the feed drops it too.
class PodcastGenreManager : public AsyncManager<std::optional<QString>> {
public:
    PodcastGenreManager(LazyService<PodcastService> service, QString feedUrl)
        : service_(std::move(service)), feedUrl_(std::move(feedUrl)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastGenreManager> fromServices(ServiceRegistry& services,
                                                             const QString& feedUrl);
    const QString& feedUrl() const { return feedUrl_; }

    // Stores the genre for the podcast, then shows it. A failure to store reaches the caller.
    QCoro::Task<void> updateGenre(QString genreName);

protected:
    QCoro::Task<std::optional<QString>> build(Ref& ref) override;

private:
    LazyService<PodcastService> service_;
    QString feedUrl_;
};

inline const Family<PodcastGenreManager, QString> podcastGenreManagerProvider{
    "podcastGenreManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &PodcastGenreManager::fromServices}};
