/*
 * Applies a playlist change through the DAO, then reads the names again under the same change
 * number. A refused name still reloads the names before it is rethrown, while another failure of
 * the change ends it at once as the error.
 */
#include "local_audio/manager/playlist_ids_manager.h"

#include "local_audio/data/playlist_name_exception.h"
#include "local_audio/manager/playlist_manager.h"

QCoro::Task<void> PlaylistIDsManager::createOrChangePlaylist(PlaylistChange change) {
    QPointer<QObject> alive(this);
    // Copied first, because the change is moved into the DAO call and the invalidation needs the
    // old name.
    const QString name = change.id;
    const auto number = beginChange(true);
    auto dao = collections_.get();
    std::exception_ptr refused;
    try {
        auto changing = dao->applyPlaylistChange(std::move(change));
        co_await std::move(changing);
    } catch (const PlaylistNameException&) {
        refused = std::current_exception();
    } catch (...) {
        if (alive) finishChange(number, std::nullopt, std::current_exception());
        co_return;
    }
    // Without a manager there is no state to finish, but a refusal still reaches the caller.
    if (!alive) {
        if (refused) std::rethrow_exception(refused);
        co_return;
    }
    if (!refused) ref().invalidate(playlistManagerProvider(name));

    std::optional<QStringList> names;
    std::exception_ptr error;
    try {
        auto loading = dao->findAllPlaylistIDs();
        names = co_await std::move(loading);
    } catch (...) {
        error = std::current_exception();
    }
    if (alive) finishChange(number, std::move(names), error);
    if (refused) std::rethrow_exception(refused);
}
