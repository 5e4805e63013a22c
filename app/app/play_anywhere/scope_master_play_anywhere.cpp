#include "app/play_anywhere/scope_master_play_anywhere.h"

#include "app/play_anywhere/play_anywhere_manager.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

ScopeMasterPlayAnywhere::ScopeMasterPlayAnywhere(StateScope* scope) : scope_(scope) {}

StateScope& ScopeMasterPlayAnywhere::scope() const {
    StateScope& scope = scope_ ? *scope_ : StateScope::root();
    if (!connected_) {
        // The manager lives as long as the scope, and so does this connection.
        connected_ = true;
        connect(&scope.read(playAnywhereManagerProvider), &ManagerBase::changed, this,
                &MasterPlayAnywhere::changed);
    }
    return scope;
}

AudioPageType ScopeMasterPlayAnywhere::pageTypeOf(const QString& pageId,
                                                  const QStringList& pinnedAlbumIds,
                                                  const QStringList& playlistNames) {
    if (pageId == u"likedAudios"_s) return AudioPageType::likedAudio;
    if (pinnedAlbumIds.contains(pageId)) return AudioPageType::album;
    if (playlistNames.contains(pageId)) return AudioPageType::playlist;
    if (pageId.startsWith(u"http://"_s) || pageId.startsWith(u"https://"_s))
        return AudioPageType::podcast;
    return AudioPageType::radio;
}

void ScopeMasterPlayAnywhere::play(const QString& pageId) {
    QStringList pinned;
    if (const auto* ids = scope().read(pinnedAlbumIDsManagerProvider).state().valueOrNull())
        for (qint64 id : *ids) pinned << QString::number(id);
    QStringList playlists;
    if (const auto* names = scope().read(playlistIDsManagerProvider).state().valueOrNull())
        playlists = *names;
    const PlayAnywhereParam param{pageTypeOf(pageId, pinned, playlists), pageId};
    detachLogged(scope().read(playAnywhereManagerProvider).play(param),
                 u"ScopeMasterPlayAnywhere"_s);
}

bool ScopeMasterPlayAnywhere::isLoading() const {
    return scope().read(playAnywhereManagerProvider).state().isLoading();
}

std::optional<QString> ScopeMasterPlayAnywhere::pendingPageId() const {
    const auto& pending = scope().read(playAnywhereManagerProvider).pendingParam();
    if (!pending) return std::nullopt;
    return pending->pageId;
}
