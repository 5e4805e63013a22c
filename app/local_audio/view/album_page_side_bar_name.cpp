#include "local_audio/view/album_page_side_bar_name.h"

#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

AlbumPageSideBarName::AlbumPageSideBarName(qint64 albumId, QWidget* parent) : QLabel(parent) {
    setObjectName(u"albumPageSideBarName"_s);
    setTextFormat(Qt::PlainText);
    setMinimumWidth(10);
    name_ = StateScope::root().watch(findAlbumNameManagerProvider(albumId), [this] { refresh(); });
    refresh();
}

void AlbumPageSideBarName::refresh() {
    const auto* value = name_.state().valueOrNull();
    full_ = value && *value ? **value : u"..."_s;
    setToolTip(full_);
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(10, width())));
}

void AlbumPageSideBarName::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(10, width())));
}
