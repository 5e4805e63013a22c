/*
 * Applies changes to the liked titles, drops the liked paths and reloads the list; removal is just
 * a prepared request to the general operation.
 */
#include "local_audio/manager/liked_audios_manager.h"

#include "local_audio/manager/liked_audio_paths_manager.h"

QCoro::Task<void> LikedAudiosManager::removeLikedAudios(QList<Audio> audios) {
    auto running =
        createOrChangeLikedAudios({.id = QString::fromUtf16(PlaylistChange::likedAudiosId),
                                   .audios = std::move(audios),
                                   .action = PlaylistAction::removeFrom});
    co_await std::move(running);
}

QCoro::Task<void> LikedAudiosManager::createOrChangeLikedAudios(PlaylistChange change) {
    QPointer<QObject> alive(this);
    const auto number = beginChange(true);
    auto dao = collections_.get();
    std::optional<QList<Audio>> titles;
    std::exception_ptr error;
    try {
        auto changing = dao->applyLikedChange(std::move(change));
        co_await std::move(changing);
        // The write stands even if the manager is gone, but ref() must not be touched then.
        if (!alive) co_return;
        // The paths manager's rebuild only queries, so the two managers do not invalidate each
        // other in a circle.
        ref().invalidate(likedAudioPathsManagerProvider);
        auto loading = dao->findLikedAudios();
        titles = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    if (alive) finishChange(number, std::move(titles), error);
}
