/*
 * Shows the result of one album's artist lookup as a label, refreshed on each notification and
 * once at the start.
 */
#include "local_audio/view/album_page_side_bar_artist.h"

#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

AlbumPageSideBarArtist::AlbumPageSideBarArtist(StateScope& scope, qint64 albumId, QWidget* parent)
    : ElidedLabel(parent) {
    setObjectName(u"albumPageSideBarArtist"_s);
    artist_ = scope.watch(findArtistOfAlbumManagerProvider(albumId), [this] { refresh(); });
    refresh();
}

void AlbumPageSideBarArtist::refresh() {
    // No value yet and a value that is an empty optional both give the dots.
    const auto* value = artist_.state().valueOrNull();
    setFullText(value && *value ? **value : u"..."_s);
}
