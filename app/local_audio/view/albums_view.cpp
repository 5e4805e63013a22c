/*
 * Lays album cards out in a grid that adapts its column count to the width, and routes hover,
 * clicks and tooltips to the parts of a card. The model holds the ids with the pinned ones first,
 * the delegate paints, and the cell source delivers names and covers that may arrive later.
 * reorder() keeps model, pins and the id-to-row index in step; relayout() runs at the start and
 * after each resize. AlbumsView::create() decides whether there is a grid at all.
 */
#include "local_audio/view/albums_view.h"

#include "common/view/controls/no_search_result_page.h"
#include "common/view/frame/sliver_fill_remaining_progress.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/view/album_card_delegate.h"
#include "local_audio/view/album_grid_model.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/library_grid.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/local_audio_page_rules.h"
#include "platform/state/state_scope.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

using namespace Qt::StringLiterals;

AlbumGrid::AlbumGrid(StateScope& scope, QList<qint64> albumIds, QWidget* parent)
    : QListView(parent),
      scope_(scope),
      ids_(std::move(albumIds)),
      model_(new AlbumGridModel(this)),
      cells_(new LibraryCellSource(scope, this)) {
    setObjectName(u"albumGrid"_s);
    LibraryGrid::setUp(this);
    setModel(model_);
    setItemDelegate(new AlbumCardDelegate(this));
    // A name or cover that arrives repaints its own cell, not every card in sight.
    connect(cells_, &LibraryCellSource::albumChanged, this, &AlbumGrid::updateAlbum);
    pinned_ = scope.watch(pinnedAlbumIDsManagerProvider, [this] { reorder(); });
    reorder();
    relayout();
}

AlbumGrid::~AlbumGrid() = default;

QList<qint64> AlbumGrid::shownIds() const {
    return model_->ids();
}

bool AlbumGrid::isPinned(qint64 albumId) const {
    return pinnedIds_.contains(albumId);
}

void AlbumGrid::reorder() {
    const auto* pinned = pinned_.state().valueOrNull();
    pinnedIds_ = pinned ? *pinned : QList<qint64>{};
    const QList<qint64> ordered = pinnedAlbumsFirst(ids_, pinnedIds_);
    // A model reset makes the view start over, so it is kept for a real change of order. Pins can
    // differ while the order does not, say when the first album is pinned; then the badges still
    // need a repaint.
    if (ordered != model_->ids()) {
        model_->setIds(ordered);
        rowOf_.clear();
        rowOf_.reserve(ordered.size());
        for (int row = 0; row < ordered.size(); ++row) rowOf_.insert(ordered.at(row), row);
    } else {
        viewport()->update();
    }
}

// Data may arrive for an album that this grid does not show or that is scrolled out of sight;
// neither causes a repaint.
void AlbumGrid::updateAlbum(qint64 albumId) {
    const auto it = rowOf_.constFind(albumId);
    if (it == rowOf_.constEnd()) return;
    const QRect cell = visualRect(model_->index(*it));
    if (cell.intersects(viewport()->rect())) viewport()->update(cell);
}

int AlbumGrid::columnsFor(int layoutWidth) {
    const int width = qMax(1, layoutWidth);
    // Columns of at most maxCellExtent, 10 apart, filling the width; but no more than fit at
    // the smallest cell, or the cells overflow and the view wraps the row one column early.
    const int wanted = (width + 10 + maxCellExtent - 1) / (maxCellExtent + 10);
    // wanted is a division rounded up: with W for maxCellExtent + 10, a width of 2 W gives 2
    // columns and one more pixel 3. A width under minCellWidth makes the cap 0 and still gets 1
    // column.
    return qMax(1, qMin(wanted, width / minCellWidth));
}

// The columns share the width evenly, and a remainder smaller than their number stays unused. The
// minimum takes effect when the width is below one cell.
int AlbumGrid::cellWidthFor(int layoutWidth) {
    return qMax(minCellWidth, qMax(1, layoutWidth) / columnsFor(layoutWidth));
}

void AlbumGrid::relayout() {
    // maximumViewportSize() is the size without scroll bars, so a bar that appears does not alter
    // it.
    const int width = LibraryGrid::layoutWidth(this, maximumViewportSize());
    setSpacing(0);
    setGridSize(QSize(cellWidthFor(width), cellHeight));
    updateGeometry();
}

QSize AlbumGrid::viewportSizeHint() const {
    const int columns = columnsFor(LibraryGrid::layoutWidth(this, maximumViewportSize()));
    // Rounded up: 7 albums in 3 columns give (7 + 2) / 3 = 3 rows, none give 0.
    const int rows = (model_->rowCount() + columns - 1) / columns;
    return {0, rows * cellHeight};
}

void AlbumGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

QRect AlbumGrid::playButtonRect(int row) const {
    return AlbumCardDelegate::playButtonRect(visualRect(model_->index(row)));
}

QRect AlbumGrid::pinBadgeRect(int row) const {
    return AlbumCardDelegate::pinBadgeRect(visualRect(model_->index(row)));
}

// Hover counts over the cover, not the caption, and -1 stands for no row. The viewport is
// repainted when the row changes, not on each move.
void AlbumGrid::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() && AlbumCardDelegate::coverRect(visualRect(index))
                                           .contains(event->position().toPoint())
                        ? index.row()
                        : -1;
    if (row != hovered_) {
        hovered_ = row;
        viewport()->update();
    }
    setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AlbumGrid::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    hovered_ = -1;
    viewport()->update();
}

void AlbumGrid::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) clickAt(event->position().toPoint());
}

// The badge and the play button are tested before the cover, which would otherwise take a click on
// the badge and open the album.
void AlbumGrid::clickAt(const QPoint& pos) {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return;
    const qint64 albumId = model_->ids().at(index.row());
    const QRect cell = visualRect(index);
    if (isPinned(albumId) && AlbumCardDelegate::pinBadgeRect(cell).contains(pos)) {
        detachLogged(scope_.read(pinnedAlbumIDsManagerProvider).togglePinAlbum(albumId),
                     u"AlbumGrid"_s);
        return;
    }
    // The button is painted while its row is hovered; without that, a click at its place goes on
    // to the tests below.
    if (hovered_ == index.row() && AlbumCardDelegate::playButtonRect(cell).contains(pos)) {
        LibraryNavigation::playAnywhere(scope_, {AudioPageType::album, QString::number(albumId)});
        return;
    }
    if (AlbumCardDelegate::coverRect(cell).contains(pos) ||
        AlbumCardDelegate::captionRect(cell).contains(pos))
        LibraryNavigation::openAlbum(scope_, albumId);
}

// Over a caption the whole name appears, which the card may have cut short; elsewhere, or with the
// name unknown, a shown tooltip is hidden. Returning true keeps the base class from handling the
// event as well.
bool AlbumGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() &&
            AlbumCardDelegate::captionRect(visualRect(index)).contains(help->pos())) {
            if (auto name = cells_->albumName(model_->ids().at(index.row()))) {
                QToolTip::showText(help->globalPos(), *name, viewport());
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}

// No list means the ids are not there yet, an empty one that there is nothing to show; a grid is
// made for at least one id.
QWidget* AlbumsView::create(StateScope& scope, std::optional<QList<qint64>> albumIds,
                            QWidget* parent) {
    if (!albumIds) {
        auto* progress = new SliverFillRemainingProgress(parent);
        progress->setObjectName(u"albumsProgress"_s);
        return progress;
    }
    if (albumIds->isEmpty()) return new NoSearchResultPage(QString(), nullptr, parent);
    return new AlbumGrid(scope, std::move(*albumIds), parent);
}
