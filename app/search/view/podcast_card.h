#pragma once

#include <QStyledItemDelegate>

// One podcast of the search grid, painted: the artwork at 150 by 150 (else the podcast icon
// at 105), a play button over it when the item has a feed and the cell is hovered, and the
// caption below on at most two lines. Placeholders are empty cards.
class PodcastCard : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int maxCellWidth = 190;
    static constexpr int cellHeight = 208;
    static constexpr int spacing = 10;
    static constexpr int imageSize = 150;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the picture and its play button lie in a cell.
    static QRect imageRect(const QRect& cell);
    static QRect playRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
