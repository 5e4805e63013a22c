#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QueueListView;

// Paints one queue entry: ">" and "<" around the current title, the hover tint and, on a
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
