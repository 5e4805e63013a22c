/*
 * Mirrors the name lookup of one album in a label; refresh() reads name_, so the watch is assigned
 * before the first call.
 */
#include "local_audio/view/album_page_side_bar_name.h"

#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

AlbumPageSideBarName::AlbumPageSideBarName(StateScope& scope, qint64 albumId, QWidget* parent)
    : ElidedLabel(parent) {
    setObjectName(u"albumPageSideBarName"_s);
    name_ = scope.watch(findAlbumNameManagerProvider(albumId), [this] { refresh(); });
    refresh();
}

void AlbumPageSideBarName::refresh() {
    // A null pointer and an empty optional both mean unknown.
    const auto* value = name_.state().valueOrNull();
    setFullText(value && *value ? **value : u"..."_s);
}
