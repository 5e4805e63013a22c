/*
 * Declares a delegate that draws episode rows through paintTile and paintAction for a
 * SliverPodcastPageList; setSpinnerPhase only stores the phase, so the loading row shows a new
 * angle no sooner than its next repaint.
 */
#pragma once

#include "common/view/icons/icon_pixmap_cache.h"
#include "podcasts/view/podcast_audio_tile.h"

#include <QStyledItemDelegate>

class SliverPodcastPageList;
class TileImageLoader;
struct IconData;

// Paints the rows of an episode list from PodcastAudioTile, and the loading row.
class PodcastAudioTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int loadingRowHeight = 24 + 24 + 24;

    PodcastAudioTileDelegate(SliverPodcastPageList* list, TileImageLoader* images);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The spinner of the loading row turns by this (0 to 1).
    void setSpinnerPhase(double phase) { phase_ = phase; }

private:
    void paintTile(QPainter* painter, const QRect& rect, const PodcastAudioTile& tile, qreal dpr,
                   Qt::LayoutDirection direction) const;
    void paintAction(QPainter* painter, const QRect& rect, const IconData& icon,
                     const QColor& color, bool selected, qreal dpr) const;

    SliverPodcastPageList* list_;
    TileImageLoader* images_;
    double phase_ = 0;
    // Mutable because paint() and its helpers are const, while a cache has to be able to take in
    // new pixmaps during painting.
    mutable IconPixmapCache icons_;
};
