#pragma once

#include <QFont>
#include <QHash>
#include <QPixmap>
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
    // The card box and its border, with or without the disc fall-back, painted once for the
    // theme's colours and the screen's pixel ratio: every card in sight then copies them.
    struct CardFaces {
        QRgb border = 0, card = 0;
        qreal ratio = 0;
        QPixmap plain, fallback;
    };
    const CardFaces& faces(const QColor& border, const QColor& card, qreal ratio) const;

    AlbumGrid* grid_;
    mutable CardFaces faces_;
    // Per album: the name and its elided caption, for the font below.
    mutable QHash<qint64, std::pair<QString, QString>> captions_;
    mutable QFont captionFont_;
};
