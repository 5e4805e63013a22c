#pragma once

#include <QCache>
#include <QImage>
#include <QList>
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
    // An artist's circle as last drawn, and what it was drawn from.
    struct Picture {
        QList<qint64> sources;
        QImage image;
    };
    QImage artistPicture(const QString& artist, const QRect& circle, qreal pixelRatio,
                         const QList<QImage>& covers, const QFont& font) const;

    RoundCellGrid* grid_;
    // By artist, up to some 16 MiB: a cell whose covers have not changed is copied, not drawn
    // again through its round clip, while the others' covers arrive.
    mutable QCache<QString, Picture> pictures_{16 << 20};
};
