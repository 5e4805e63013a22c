#pragma once

#include "common/data/podcast_genre.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"

#include <QList>

// The genres that the active podcast directory offers. Kept: the list stays until
// loadGenres() asks again (after a switch of the directory).
class PodcastLoadGenresManager : public AsyncManager<QList<PodcastGenre>> {
public:
    // Loading, then the directory's genres (or the error); answers the list, empty on failure.
    QCoro::Task<QList<PodcastGenre>> loadGenres();

protected:
    QCoro::Task<QList<PodcastGenre>> build(Ref& ref) override;
};

inline const Provider<PodcastLoadGenresManager> podcastLoadGenresManagerProvider{
    "podcastLoadGenresManagerProvider"};
