/*
 * Draws one queue row from two sources: the model's roles say whether the entry is current and
 * playing, and the view says whether it is hovered, dragged or offers removal. Geometry is worked
 * out left to right and mirrored within the full row just before drawing. The remove icon takes
 * its place from the view's removeRect(), which also decides clicks, so the drawn and the
 * clickable spot agree.
 */
#include "player/view/queue/queue_tile.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/widget_x.h"
#include "player/view/queue/queue_list_model.h"
#include "player/view/queue/queue_list_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

QColor queueTileAlpha(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

}  // namespace

QueueTile::QueueTile(QueueListView* view, QColor selectedColor)
    : QStyledItemDelegate(view), view_(view), selectedColor_(std::move(selectedColor)) {}

QSize QueueTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), QueueListView::rowHeight};
}

void QueueTile::paint(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const {
    const auto& theme = ThemeController::current();
    const QColor onSurface = theme.colorScheme.onSurface;
    const int row = index.row();
    const bool current = index.data(QueueListModel::isCurrentRole).toBool();
    const QRect rect = option.rect.adjusted(2, 1, -2, -1);

    // The view shares one painter among its rows, so font, pen and hints are put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, 6, 6);
    // Tested before hover, because the dragged row usually still counts as hovered.
    if (view_->draggedRow() == row) {
        painter->fillPath(shape, queueTileAlpha(onSurface, 0.1));
    } else if (view_->hoveredRow() == row) {
        painter->fillPath(shape, queueTileAlpha(onSurface, 0.3));
    }

    painter->setFont(option.font);
    const bool playing = index.data(QueueListModel::isPlayingRole).toBool();
    const QColor accent = ThemeDataX::contrastyPrimary(theme);
    const int leadingWidth = 28;
    // Laid out left to right, then mirrored for a right-to-left list.
    const Qt::LayoutDirection direction = option.direction;
    QRect text = rect.adjusted(8, 0, -12, 0);
    if (current) {
        QRect glyph(0, 0, 20, 20);
        glyph.moveCenter(QPoint(text.left() + leadingWidth / 2, text.center().y()));
        Iconz::icon(playing ? Iconz::pause() : Iconz::playFilled(),
                    playing ? accent : theme.iconColor, 20)
            .paint(painter, QStyle::visualRect(direction, option.rect, glyph));
    }
    // The glyph's space is kept on rows without one too, so the titles line up. In a row 300 wide
    // the title runs from x 42 to 285, or to 245 when the remove button, starting at 259, is
    // offered.
    text.setLeft(text.left() + leadingWidth + 4);
    const bool remove = view_->offersRemove(row);
    if (remove) text.setRight(text.right() - QueueListView::removeSize - 10);
    text = QStyle::visualRect(direction, option.rect, text);
    painter->setPen(current && playing ? accent : current ? selectedColor_ : onSurface);
    // Elided after the button's space is taken off, so a long title shortens on hover instead of
    // running under the icon.
    const QString title = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, text.width());
    painter->drawText(text, WidgetX::leadingTextFlags(title, direction) | Qt::AlignVCenter, title);
    if (remove)
        Iconz::icon(Iconz::remove(), onSurface, 20)
            .paint(painter,
                   QueueListView::removeRect(option.rect, direction).adjusted(5, 5, -5, -5));
    painter->restore();
}
