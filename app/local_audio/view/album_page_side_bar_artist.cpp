#include "local_audio/view/album_page_side_bar_artist.h"

#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

AlbumPageSideBarArtist::AlbumPageSideBarArtist(qint64 albumId, QWidget* parent) : QLabel(parent) {
    setObjectName(u"albumPageSideBarArtist"_s);
    setTextFormat(Qt::PlainText);
    setMinimumWidth(10);
    artist_ =
        StateScope::root().watch(findArtistOfAlbumManagerProvider(albumId), [this] { refresh(); });
    refresh();
}

void AlbumPageSideBarArtist::refresh() {
    const auto* value = artist_.state().valueOrNull();
    full_ = value && *value ? **value : u"..."_s;
    setToolTip(full_);
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(10, width())));
}

void AlbumPageSideBarArtist::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(10, width())));
}
