/*
 * Likes and unlikes titles through one shared routine: write the change, drop the liked-titles
 * list, then read the paths anew. The number taken at the start decides whether the outcome still
 * reaches the state.
 */
#include "local_audio/manager/liked_audio_paths_manager.h"

#include "local_audio/manager/liked_audios_manager.h"

QCoro::Task<void> LikedAudioPathsManager::addLikedAudios(QList<Audio> audios) {
    auto running = change(PlaylistAction::addTo, std::move(audios));
    co_await std::move(running);
}

QCoro::Task<void> LikedAudioPathsManager::removeLikedAudios(QList<Audio> audios) {
    auto running = change(PlaylistAction::removeFrom, std::move(audios));
    co_await std::move(running);
}

QCoro::Task<void> LikedAudioPathsManager::change(PlaylistAction action, QList<Audio> audios) {
    QPointer<QObject> alive(this);
    const auto number = beginChange(true);
    auto dao = collections_.get();
    std::optional<QSet<QString>> paths;
    std::exception_ptr error;
    try {
        PlaylistChange request{.id = QString::fromUtf16(PlaylistChange::likedAudiosId),
                               .audios = std::move(audios),
                               .action = action};
        auto changing = dao->applyLikedChange(std::move(request));
        co_await std::move(changing);
        if (!alive) co_return;
        // Comes after the write, so a rebuilt list reads the new rows, and before the reload, so
        // the list is dropped even if reading the paths fails. A failed write skips both.
        ref().invalidate(likedAudiosManagerProvider);
        auto loading = dao->findLikedAudioPaths();
        paths = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    if (alive) finishChange(number, std::move(paths), error);
}
