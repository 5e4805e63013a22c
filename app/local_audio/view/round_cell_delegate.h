#pragma once

#include <QStyledItemDelegate>

class RoundCellGrid;

// Paints one round cell: artists as a circle of their album covers in the card colour with
// the name on a dark band, genres and playlists in the colour of their first letter with the
// name in its contrast colour, and the new-playlist and liked-songs cells with their icons.
class RoundCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RoundCellDelegate(RoundCellGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QRect circleRect(const QRect& cell);

private:
    RoundCellGrid* grid_;
};
