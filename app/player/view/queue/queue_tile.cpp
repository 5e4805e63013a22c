#include "player/view/queue/queue_tile.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "player/view/queue/queue_list_model.h"
#include "player/view/queue/queue_list_view.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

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

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, 6, 6);
    if (view_->draggedRow() == row) {
        painter->fillPath(shape, queueTileAlpha(onSurface, 0.1));
    } else if (view_->hoveredRow() == row) {
        painter->fillPath(shape, queueTileAlpha(onSurface, 0.3));
    }

    QFont font = option.font;
    painter->setFont(font);
    painter->setPen(current ? selectedColor_ : onSurface);
    const int markWidth = 20;
    QRect text = rect.adjusted(12, 0, -12, 0);
    if (current) painter->drawText(QRect(text.left(), text.top(), markWidth, text.height()),
                                   Qt::AlignVCenter | Qt::AlignLeft, u">"_s);
    text.setLeft(text.left() + markWidth);
    const bool remove = view_->offersRemove(row);
    if (current || remove) text.setRight(text.right() - QueueListView::removeSize - 10);
    const QString title = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, title);
    const QRect end = QueueListView::removeRect(option.rect);
    if (current) {
        painter->drawText(end, Qt::AlignCenter, u"<"_s);
    } else if (remove) {
        Iconz::icon(Iconz::remove(), onSurface, 20).paint(painter, end.adjusted(5, 5, -5, -5));
    }
    painter->restore();
}
