/*
 * Shows podcast cells as a grid of cards and fetches each podcast's details on demand. The model
 * holds only feed URLs and update flags; names and pictures live in entries_, keyed by feed URL.
 * When the card delegate paints, it calls face(), which opens a watch on first use and starts a
 * picture load when needed. A finished watch or load calls repaintFeed(), and the next paint picks
 * up the new result. Mouse handling relies on the delegate's rectangles and on hovered_, which
 * both painting and clicks read.
 */
#include "podcasts/view/podcast_collection_grid.h"

#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/service/image_cache.h"
#include "common/view/images/safe_network_image.h"
#include "local_audio/view/library_grid.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/view/podcast_collection_card.h"

#include <QMouseEvent>
#include <QPointer>

using namespace Qt::StringLiterals;

void PodcastCollectionGridModel::setCells(QList<PodcastCollectionCell> cells) {
    // Equal length is enough for this path, whatever the content: with 12 cells and one changed
    // update flag, a single dataChanged goes out. A different length resets the model.
    if (cells.size() == cells_.size()) {
        // Same shape: only the changed cells repaint, the view keeps its place.
        for (int row = 0; row < cells.size(); ++row) {
            if (cells_.at(row) == cells.at(row)) continue;
            cells_[row] = cells.at(row);
            Q_EMIT dataChanged(index(row), index(row));
        }
        return;
    }
    beginResetModel();
    cells_ = std::move(cells);
    endResetModel();
}

int PodcastCollectionGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cells_.size());
}

QVariant PodcastCollectionGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= cells_.size()) return {};
    const PodcastCollectionCell& cell = cells_.at(index.row());
    // An empty cell answers with an invalid QVariant, which is how the card knows to paint
    // nothing.
    if (role == feedUrlRole || role == Qt::DisplayRole)
        return cell.feedUrl ? QVariant(*cell.feedUrl) : QVariant();
    if (role == updatedRole) return cell.updated;
    return {};
}

// What the grid remembers about one feed. The image and both flags belong to the current imageUrl
// and are cleared together when it changes. imageFailed stops every repaint from trying a failed
// picture again.
struct PodcastCollectionGrid::Entry {
    Watch<PodcastShortInfoManager> info;
    std::optional<QString> imageUrl;
    std::optional<QImage> image;
    bool imageFailed = false;
    bool imageLoading = false;
};

PodcastCollectionGrid::PodcastCollectionGrid(StateScope& scope, QList<PodcastCollectionCell> cells,
                                             QWidget* parent)
    : QListView(parent), scope_(scope), model_(new PodcastCollectionGridModel(this)) {
    setObjectName(u"podcastCollectionGrid"_s);
    LibraryGrid::setUp(this);
    model_->setCells(std::move(cells));
    setModel(model_);
    setItemDelegate(new PodcastCollectionCard(this));
    relayout();
}

PodcastCollectionGrid::~PodcastCollectionGrid() = default;

void PodcastCollectionGrid::setCells(QList<PodcastCollectionCell> cells) {
    model_->setCells(std::move(cells));
    // The row count may have changed, and viewportSizeHint() depends on it. Entries of feeds that
    // left stay in entries_, so a feed that returns finds its watch and picture again.
    updateGeometry();
}

int PodcastCollectionGrid::columnsFor(int layoutWidth) {
    const int width = qMax(1, layoutWidth);
    // Cells of at most maxCellWidth with their spacing, as many as fill the width.
    const int wanted = (width + maxCellWidth + spacing - 1) / (maxCellWidth + spacing);
    return qMax(1, qMin(wanted, width / (imageSize + spacing)));
}

int PodcastCollectionGrid::cellWidthFor(int layoutWidth) {
    // Shares the width evenly among the columns, so 800 gives 4 cells of 200. The lower bound
    // matters when the view is narrower than one card: the cell then stays 160 wide.
    return qMax(imageSize + spacing, qMax(1, layoutWidth) / columnsFor(layoutWidth));
}

void PodcastCollectionGrid::relayout() {
    // maximumViewportSize() disregards the scroll bars, so a bar that appears or vanishes does not
    // change this input and make the columns jump.
    const int width = LibraryGrid::layoutWidth(this, maximumViewportSize());
    // The grid size already contains the gap between cards, so the view must not add its own.
    setSpacing(0);
    setGridSize(QSize(cellWidthFor(width), cellHeight));
    updateGeometry();
}

QSize PodcastCollectionGrid::viewportSizeHint() const {
    const int columns = columnsFor(LibraryGrid::layoutWidth(this, maximumViewportSize()));
    // Rounds up so that a part-filled last row counts: 9 cells in 4 columns need 3 rows, 624
    // pixels high.
    const int rows = (model_->rowCount() + columns - 1) / columns;
    return {0, rows * cellHeight};
}

void PodcastCollectionGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

// Returns a snapshot of what is known about a feed and starts whatever is still needed. Called
// from paint(), so it never waits: an unfinished load simply leaves the image empty.
PodcastCollectionGrid::CardFace PodcastCollectionGrid::face(const QString& feedUrl) {
    auto it = entries_.find(feedUrl);
    if (it == entries_.end()) {
        auto entry = std::make_shared<Entry>();
        it = entries_.insert(feedUrl, entry);
        QPointer<PodcastCollectionGrid> self(this);
        // The watch lives with the grid: what was seen stays known while the grid is shown.
        entry->info = scope_.watch(podcastShortInfoManagerProvider(feedUrl), [self, feedUrl] {
            if (self) self->repaintFeed(feedUrl);
        });
    }
    Entry& entry = **it;
    CardFace face;
    const auto& state = entry.info.state();
    // An error hides the information even if the state still carries a value. The face is then
    // known but has no info, and with the URL gone the stored picture is dropped below.
    if (const auto* info = state.valueOrNull(); info && !state.hasError()) {
        face.known = true;
        face.info = *info;
    } else if (state.hasError()) {
        face.known = true;
    }
    const std::optional<QString> url = face.info ? face.info->imageUrl : std::nullopt;
    // A new picture URL makes the old picture, its failure and a running load obsolete.
    if (url != entry.imageUrl) {
        entry.imageUrl = url;
        entry.image.reset();
        entry.imageFailed = false;
        entry.imageLoading = false;
    }
    if (url && !url->isEmpty() && !entry.image && !entry.imageFailed && !entry.imageLoading)
        loadImage(feedUrl, *url);
    // Copied only after loadImage(), which may have filled in a cached picture or marked a failure
    // straight away.
    face.image = entry.image;
    face.imageFailed = entry.imageFailed;
    return face;
}

// Expects an entry for the feed to exist. Ends in one of three ways: failed at once, filled from
// the cache, or marked as loading with the result to follow.
void PodcastCollectionGrid::loadImage(const QString& feedUrl, const QString& url) {
    Entry& entry = *entries_.value(feedUrl);
    auto& registry = scope_.services();
    if (SafeNetworkImage::refusedAtOnce(url) || !registry.isRegistered<ImageCache>()) {
        entry.imageFailed = true;
        return;
    }
    auto images = registry.get<ImageCache>();
    // The decode size is twice the 150 pixel card picture, enough for a device pixel ratio of 2.
    const ImagePixelSize size{decodeSize, decodeSize};
    if (auto ready = images->cached(url, size)) {
        entry.image = *ready;
        return;
    }
    entry.imageLoading = true;
    QPointer<PodcastCollectionGrid> self(this);
    // Everything the coroutine needs is passed as a by-value parameter, which lives in the
    // coroutine frame. Captures would belong to the lambda object, which is gone once this
    // function returns.
    auto loading = [](Future<QImage> future, QPointer<PodcastCollectionGrid> self, QString feedUrl,
                      QString url) -> QCoro::Task<void> {
        std::optional<QImage> image;
        try {
            image = co_await future;
        } catch (...) {
            SafeNetworkImage::logFailure(url, std::current_exception());
        }
        // The grid may have been destroyed during the wait.
        if (!self) co_return;
        const auto it = self->entries_.constFind(feedUrl);
        // If the URL changed from A to B meanwhile, the late result for A is dropped here, leaving
        // the flags to the load of B.
        if (it == self->entries_.constEnd() || (*it)->imageUrl != url) co_return;
        (*it)->imageLoading = false;
        if (image) {
            (*it)->image = std::move(*image);
        } else {
            (*it)->imageFailed = true;
        }
        self->repaintFeed(feedUrl);
    };
    detachLogged(loading(images->load(url, size), self, feedUrl, url), u"PodcastCollectionGrid"_s);
}

void PodcastCollectionGrid::repaintFeed(const QString& feedUrl) {
    const auto& cells = model_->cells();
    // Goes through all the rows, so a feed that appears twice is repainted in both places. Rows
    // out of sight are skipped because they call face() anyway once they scroll into view.
    for (int row = 0; row < cells.size(); ++row) {
        if (cells.at(row).feedUrl != feedUrl) continue;
        const QRect cell = visualRect(model_->index(row));
        if (cell.intersects(viewport()->rect())) viewport()->update(cell);
    }
}

QRect PodcastCollectionGrid::cardRect(int row) const {
    // Covers the picture only, while the card's own cardRect(), used for hover and clicks,
    // includes the caption.
    return PodcastCollectionCard::imageRect(visualRect(model_->index(row)));
}

QRect PodcastCollectionGrid::playButtonRect(int row) const {
    return PodcastCollectionCard::playButtonRect(visualRect(model_->index(row)));
}

void PodcastCollectionGrid::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    int row = -1;
    // Only the card itself counts as hovered, not the gap around it, and never an empty cell.
    if (index.isValid() && model_->cells().at(index.row()).feedUrl &&
        PodcastCollectionCard::cardRect(visualRect(index)).contains(pos))
        row = index.row();
    // Repaints only when the row changes; the full update clears the old highlight as well as
    // drawing the new one.
    if (row != hovered_) {
        hovered_ = row;
        viewport()->update();
    }
    setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PodcastCollectionGrid::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    hovered_ = -1;
    viewport()->update();
}

void PodcastCollectionGrid::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) clickAt(event->position().toPoint());
}

void PodcastCollectionGrid::clickAt(const QPoint& pos) {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return;
    const auto& feedUrl = model_->cells().at(index.row()).feedUrl;
    if (!feedUrl) return;
    const QRect cell = visualRect(index);
    // Tested before the card, so that a click on the button plays without also opening the
    // podcast. The button is drawn only on the hovered row, so without hover the click is treated
    // like one anywhere else in the cell.
    if (hovered_ == index.row() && PodcastCollectionCard::playButtonRect(cell).contains(pos)) {
        if (auto port = PlayAnywherePort::find(scope_.services())) {
            port->play(AudioPageType::podcast, *feedUrl);
        } else {
            Logger::w(u"No play-anywhere handler for "_s + *feedUrl, u"PodcastCollectionGrid"_s);
        }
        return;
    }
    if (!PodcastCollectionCard::cardRect(cell).contains(pos)) return;
    // Without a routing manager the click does nothing.
    if (RoutingManager* routing = routingManagerIn(scope_)) routing->push(*feedUrl);
}
