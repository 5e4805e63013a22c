#pragma once

#include "local_audio/view/round_covers.h"

#include <QImage>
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
    // The circle of an artist whose picture is not drawn yet (or who has no cover): one for
    // all cells of its size.
    const QImage& emptyPicture(int pixelSide, qreal pixelRatio,
                               const RoundCovers::Style& style) const;

    RoundCellGrid* grid_;
    mutable QImage empty_;
    mutable RoundCovers::Style emptyStyle_;
};
