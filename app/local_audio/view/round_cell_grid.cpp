/*
 * Shows artists, genres or playlists as a grid of square cells, and chooses what stands in for the
 * grid while a list is missing or empty. The constructor fills cells_ and the model in the same
 * order, so one row number serves both; the delegate, the tooltips and the clicks rely on this.
 * Changed pictures are announced by source_ and repaint single rows. The cell size is worked out
 * anew on each resize, and a click leads through activate() to a page or a dialog.
 */
#include "local_audio/view/round_cell_grid.h"

#include "common/view/controls/no_search_result_page.h"
#include "common/view/frame/sliver_fill_remaining_progress.h"
#include "l10n/app_localizations.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/library_dialog_hooks.h"
#include "local_audio/view/library_grid.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/round_cell_delegate.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolTip>

using namespace Qt::StringLiterals;

RoundCellGrid::RoundCellGrid(StateScope& scope, QList<Cell> cells, QWidget* parent)
    : QListView(parent),
      scope_(scope),
      cells_(std::move(cells)),
      source_(new LibraryCellSource(scope, this)),
      model_(new QStandardItemModel(this)) {
    setObjectName(u"roundCellGrid"_s);
    LibraryGrid::setUp(this);
    viewport()->setCursor(Qt::PointingHandCursor);
    for (const Cell& cell : cells_) {
        auto* item = new QStandardItem(cell.id);
        item->setEditable(false);
        model_->appendRow(item);
        // Read after the append, so rowCount() - 1 is the row just added. It lets artistChanged
        // find the cell by name without a search.
        if (cell.kind == Kind::artist) artistRows_.insert(cell.id, model_->rowCount() - 1);
    }
    setModel(model_);
    setItemDelegate(new RoundCellDelegate(this));
    // Pictures arrive one by one while the tab opens: each repaints its own cell.
    connect(source_, &LibraryCellSource::albumChanged, this, [this](qint64 albumId) {
        for (int row : coverRows_.value(albumId)) updateRow(row);
    });
    connect(source_, &LibraryCellSource::artistChanged, this, [this](const QString& artist) {
        if (auto it = artistRows_.constFind(artist); it != artistRows_.cend()) updateRow(*it);
    });
    // Gives the cells a size before the first resize event arrives.
    relayout();
}

void RoundCellGrid::updateRow(int row) {
    // The update goes to the viewport, where a scroll area draws its content. A row scrolled out
    // of view has its rectangle outside it, so nothing is painted for it.
    viewport()->update(visualRect(model_->index(row, 0)));
}

RoundCellGrid::~RoundCellGrid() = default;

QList<RoundCellGrid::Cell> RoundCellGrid::artistCells(const QStringList& artists) {
    QList<Cell> cells;
    for (const QString& name : artists) cells << Cell{Kind::artist, name};
    return cells;
}

QList<RoundCellGrid::Cell> RoundCellGrid::genreCells(const QStringList& genres) {
    QList<Cell> cells;
    for (const QString& name : genres) cells << Cell{Kind::genre, name};
    return cells;
}

QList<RoundCellGrid::Cell> RoundCellGrid::playlistCells(const QStringList& playlists) {
    // The two fixed cells come first, so the playlist at position 0 is in row 2. Their ids are
    // never drawn by the delegate, which gives these kinds an icon only.
    QList<Cell> cells{{Kind::newPlaylist, u"newCustomContent"_s},
                      {Kind::likedAudios, u"likedAudios"_s}};
    for (const QString& name : playlists) cells << Cell{Kind::playlist, name};
    return cells;
}

void RoundCellGrid::relayout() {
    // The maximum viewport size leaves scroll bars out of account, so a bar that appears or goes
    // does not change the width fed in here and start another layout.
    const int width = qMax(1, LibraryGrid::layoutWidth(this, maximumViewportSize()));
    // Rounds the number of columns up so that no cell exceeds the maximum. If that were 200, a
    // width of 900 would give 1099 / 200 = 5 columns and a side of 180. The side is rounded down,
    // so that the columns still fit next to each other, but does not go below 40.
    const int columns = qMax(1, (width + maxCellExtent - 1) / maxCellExtent);
    const int side = qMax(40, width / columns);
    setGridSize(QSize(side, side));
}

void RoundCellGrid::paintEvent(QPaintEvent* event) {
    // Kept just for the base call, during which the delegate paints. The region is more exact than
    // its bounding rectangle, which for two changed cells in opposite corners would take in the
    // cells between them.
    paintRegion_ = event->region();
    QListView::paintEvent(event);
    paintRegion_.reset();
}

void RoundCellGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

QRect RoundCellGrid::cellRect(int row) const {
    return visualRect(model_->index(row, 0));
}

void RoundCellGrid::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // The place of release decides. The area that reacts is the square around the circle, so a
    // click on the spacing between cells does nothing.
    if (index.isValid() &&
        RoundCellDelegate::circleRect(visualRect(index)).contains(event->position().toPoint()))
        activate(index.row());
}

void RoundCellGrid::activate(int row) {
    if (row < 0 || row >= cells_.size()) return;
    const Cell& cell = cells_.at(row);
    switch (cell.kind) {
        case Kind::artist:
            LibraryNavigation::openArtist(scope_, cell.id);
            break;
        case Kind::genre:
            LibraryNavigation::openGenre(scope_, cell.id);
            break;
        case Kind::newPlaylist:
            // The dialog comes from hooks registered in the services. Without them the click only
            // leaves a warning in the log.
            if (auto hooks = LibraryDialogHooks::registered(scope_.services());
                hooks && hooks->createNewPlaylist)
                hooks->createNewPlaylist(this);
            else
                Logger::w(u"No dialog to create a playlist"_s, u"RoundCellGrid"_s);
            break;
        case Kind::likedAudios:
            LibraryNavigation::openPage(scope_, u"likedAudios"_s);
            break;
        case Kind::playlist:
            LibraryNavigation::openPlaylist(scope_, cell.id);
            break;
    }
}

bool RoundCellGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        QString tip;
        if (index.isValid()) {
            const Kind kind = cells_.at(index.row()).kind;
            // Only the two fixed cells get a tip, since they show an icon without a name.
            if (kind == Kind::newPlaylist) tip = AppLocalizations::of().createNewPlaylist();
            if (kind == Kind::likedAudios) tip = AppLocalizations::of().likedSongs();
        }
        if (tip.isEmpty()) {
            // Takes away the tip of a cell the pointer has just left for one without a tip.
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        // Handled in both cases, so the base class does not go on to ask the delegate for a tip.
        return true;
    }
    return QListView::viewportEvent(event);
}

namespace {

QWidget* progressView(QWidget* parent) {
    auto* progress = new SliverFillRemainingProgress(parent);
    progress->setObjectName(u"gridProgress"_s);
    return progress;
}

}  // namespace

// A missing list and an empty one mean different things: without a value the progress is shown,
// with an empty list the no-result page, and only otherwise a grid.
QWidget* RoundCellViews::artists(StateScope& scope, std::optional<QStringList> artists,
                                 QWidget* parent) {
    if (!artists) return progressView(parent);
    if (artists->isEmpty()) return new NoSearchResultPage(QString(), nullptr, parent);
    return new RoundCellGrid(scope, RoundCellGrid::artistCells(*artists), parent);
}

QWidget* RoundCellViews::genres(StateScope& scope, std::optional<QStringList> genres,
                                QWidget* parent) {
    if (!genres) return progressView(parent);
    if (genres->isEmpty()) return new NoSearchResultPage(QString(), nullptr, parent);
    return new RoundCellGrid(scope, RoundCellGrid::genreCells(*genres), parent);
}

QWidget* RoundCellViews::playlists(StateScope& scope, const QStringList& playlists,
                                   QWidget* parent) {
    return new RoundCellGrid(scope, RoundCellGrid::playlistCells(playlists), parent);
}
