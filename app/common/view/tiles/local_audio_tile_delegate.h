#pragma once

#include "common/view/icons/icon_pixmap_cache.h"
#include "common/view/tiles/local_audio_tile.h"

#include <QStyledItemDelegate>

class TileImageLoader;
struct ThemeData;

// Paints the rows of a title list from the LocalAudioTile each row's model gives (its tile
// role); the list asks it where the parts of a row are to route clicks.
class LocalAudioTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Heights of a row without the 5 free below it.
    static constexpr int normalRowHeight = 64;
    static constexpr int compactRowHeight = 48;
    static constexpr int rowSpacing = 5;

    struct Parts {
        QRect content;  // the row without the free space below
        QRect leading;
        QRect title;       // the title's text
        QRect secondLine;  // the second line's text (below the title or a column)
        QRect album;       // the album column's text
        QRect duration;
        QRect like;
        QRect options;
    };
    // Where the parts of `tile` lie in `rowRect`; text rects cover the drawn text only. A
    // right-to-left row is the mirror image: the leading part on the right.
    static Parts layout(const QRect& rowRect, const LocalAudioTile& tile,
                        Qt::LayoutDirection direction = Qt::LeftToRight);

    LocalAudioTileDelegate(TileImageLoader* images, QObject* parent);
    // The style of every row: it sets their height.
    void setRowStyle(AudioTileStyle style) { style_ = style; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    AudioTileStyle style_ = AudioTileStyle::normal;
    TileImageLoader* images_;
    mutable IconPixmapCache icons_;
};
