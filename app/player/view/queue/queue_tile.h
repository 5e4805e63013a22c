#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QueueListView;

// Paints one queue entry: the current one as the title lists mark theirs (a pause or play
// glyph before it, its title in the accent colour while it plays), the hover tint and, on a
// hovered entry that is not current, the remove button; the dragged entry on a faint
// surface.
class QueueTile : public QStyledItemDelegate {
    Q_OBJECT
public:
    QueueTile(QueueListView* view, QColor selectedColor);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QueueListView* view_;
    QColor selectedColor_;
};
