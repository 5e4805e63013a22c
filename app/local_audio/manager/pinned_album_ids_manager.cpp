/*
 * Runs a pin toggle as a numbered change whose outcome, the new ids or the caught error, becomes
 * the manager's state.
 */
#include "local_audio/manager/pinned_album_ids_manager.h"

QCoro::Task<void> PinnedAlbumIDsManager::togglePinAlbum(qint64 albumId) {
    QPointer<QObject> alive(this);
    const auto number = beginChange(false);
    std::optional<QList<qint64>> ids;
    std::exception_ptr error;
    try {
        auto toggling = collections_->togglePinAlbum(albumId);
        ids = co_await std::move(toggling);
    } catch (...) {
        error = std::current_exception();
    }
    // If the manager died during the await, the outcome is dropped.
    if (alive) finishChange(number, std::move(ids), error);
}
