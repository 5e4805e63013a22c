#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/family.h"

#include <QString>

#include <optional>

// The genre name stored for one podcast, if any. One per feed URL, dropped when nothing
// watches it; an unsubscribe or a clean-up of the feed drops it too.
class PodcastGenreManager : public AsyncManager<std::optional<QString>> {
public:
    explicit PodcastGenreManager(QString feedUrl) : feedUrl_(std::move(feedUrl)) {}
    const QString& feedUrl() const { return feedUrl_; }

    // Stores the genre for the podcast, then shows it. A failure to store reaches the caller.
    QCoro::Task<void> updateGenre(QString genreName);

protected:
    QCoro::Task<std::optional<QString>> build(Ref& ref) override;

private:
    QString feedUrl_;
};

inline const Family<PodcastGenreManager, QString> podcastGenreManagerProvider{
    "podcastGenreManagerProvider", Lifetime::autoDispose};
