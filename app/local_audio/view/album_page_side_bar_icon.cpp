/*
 * Pairs a cover with a fall-back drawn on demand: the lambda reads the album name at paint time,
 * so a name that arrives later needs no new widget, just the repaint the watch asks for.
 */
#include "local_audio/view/album_page_side_bar_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "local_audio/view/local_cover.h"
#include "platform/state/state_scope.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AlbumPageSideBarIcon::AlbumPageSideBarIcon(StateScope& scope, qint64 albumId, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"albumPageSideBarIcon"_s);
    setFixedSize(38, 38);
    name_ = scope.watch(findAlbumNameManagerProvider(albumId), [this] { update(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The lambda may be called later on, so it reaches this widget through a guarded pointer and
    // uses the default letter once the widget is gone.
    const QPointer<AlbumPageSideBarIcon> self(this);
    layout->addWidget(new LocalCover(
        scope, albumId,
        [self](QPainter& painter, const QRectF& box) {
            QString name = u"a"_s;
            if (self) {
                if (const auto* value = self->name_.state().valueOrNull(); value && *value)
                    name = **value;
            }
            const QColor base = getAlphabetColor(name);
            QLinearGradient gradient(box.topLeft(), box.bottomRight());
            gradient.setColorAt(0, base);
            gradient.setColorAt(1, ColorX::scale(base, -0.3));
            painter.fillRect(box, gradient);
            // In a 38 by 38 box at 0 the centre is 19, so the icon spans 9 to 29.
            const QRectF icon(box.center() - QPointF(10, 10), QSizeF(20, 20));
            painter.drawPixmap(icon.toRect(), Iconz::pixmap(Iconz::startPlayList(), 20,
                                                            ColorX::scale(base, -0.5)));
        },
        38, false, 5, this));
}
