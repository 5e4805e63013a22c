#pragma once

#include <QStyledItemDelegate>

class AlbumGrid;

// Paints one album card: the cover (or the disc fall-back) with rounded corners, the name
// below it in at most two lines, the round play button while the pointer is over the card,
// and the pin badge of a pinned album.
class AlbumCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AlbumCardDelegate(AlbumGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The parts of a card in its cell rectangle.
    static QRect coverRect(const QRect& cell);
    static QRect captionRect(const QRect& cell);
    static QRect playButtonRect(const QRect& cell);
    static QRect pinBadgeRect(const QRect& cell);

private:
    AlbumGrid* grid_;
};
