#pragma once

#include "platform/state/watch.h"
#include "podcasts/manager/podcast_short_info_manager.h"
#include "podcasts/view/podcast_collection_rules.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QListView>

#include <memory>
#include <optional>

// The cells of the collection grid, one row each; the card paints the rest.
class PodcastCollectionGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int feedUrlRole = Qt::UserRole + 1;
    static constexpr int updatedRole = Qt::UserRole + 2;

    explicit PodcastCollectionGridModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setCells(QList<PodcastCollectionCell> cells);
    const QList<PodcastCollectionCell>& cells() const { return cells_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<PodcastCollectionCell> cells_;
};

// The subscribed podcasts as cards, at most 190 wide, 208 high, 10 apart across. Only the
// cards in sight ask for their podcast's name and picture (decoded at 300 by 300), so a
// large collection costs what the user sees. A click opens the podcast; the play button
// shown under the pointer plays the whole podcast from anywhere.
class PodcastCollectionGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int maxCellWidth = 190;
    static constexpr int cellHeight = 208;
    static constexpr int spacing = 10;
    static constexpr int imageSize = 150;
    static constexpr int decodeSize = 300;
    static constexpr int glyphSize = 105;

    static int columnsFor(int layoutWidth);
    static int cellWidthFor(int layoutWidth);

    explicit PodcastCollectionGrid(QList<PodcastCollectionCell> cells, QWidget* parent = nullptr);
    ~PodcastCollectionGrid() override;

    // Keeps the scroll position when only the cells changed.
    void setCells(QList<PodcastCollectionCell> cells);
    const QList<PodcastCollectionCell>& cells() const { return model_->cells(); }
    PodcastCollectionGridModel* gridModel() const { return model_; }

    // What a card draws, asked for when it first paints: none while unknown.
    struct CardFace {
        bool known = false;
        std::optional<PodcastShortInfo> info;
        std::optional<QImage> image;
        bool imageFailed = false;
    };
    CardFace face(const QString& feedUrl);
    // How many podcasts were asked for their information so far (the cards painted).
    int askedCount() const { return int(entries_.size()); }

    int hoveredRow() const { return hovered_; }
    QRect cardRect(int row) const;
    QRect playButtonRect(int row) const;
    // What a click at a point of the viewport does.
    void clickAt(const QPoint& viewportPos);

protected:
    QSize viewportSizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Entry;
    void relayout();
    void repaintFeed(const QString& feedUrl);
    void loadImage(const QString& feedUrl, const QString& url);

    PodcastCollectionGridModel* model_;
    QHash<QString, std::shared_ptr<Entry>> entries_;
    int hovered_ = -1;
};
