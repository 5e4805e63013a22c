/*
 * Shows titles as rows painted by a delegate and turns mouse and key input on them into playing,
 * liking, menus and moves. The model supplies the audios, while this view keeps the current audio,
 * play state, liked paths, hover and file checks; tileAt() joins both into the tile that painting,
 * hit tests and tooltips share. Signals of the environment refresh the kept state and repaint the
 * rows concerned. File checks and the reading of a paged list run as coroutines that may outlive
 * the view, so they hold it by QPointer and look again after waiting.
 */
#include "common/view/tiles/sliver_local_audio_tile_list.h"

#include "common/view/images/tile_image_loader.h"
#include "common/view/option_menu/audio_tile_option_button.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/tiles/audio_tile_list_model.h"
#include "common/view/tiles/local_audio_tile_delegate.h"
#include "common/view/tiles/tile_list_environment.h"
#include "common/view/tiles/tile_list_view_setup.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

SliverLocalAudioTileList::SliverLocalAudioTileList(StateScope& scope, Params params,
                                                   QWidget* parent)
    : QListView(parent),
      params_(std::move(params)),
      env_(params_.environment ? params_.environment : &TileListEnvironment::in(scope.services())),
      model_(new AudioTileListModel(this)),
      images_(new TileImageLoader(scope.services(), this)) {
    delegate_ = new LocalAudioTileDelegate(images_, this);
    delegate_->setRowStyle(layout_.style);
    setModel(model_);
    setItemDelegate(delegate_);
    TileListViewSetup::apply(*this, true);
    // Without tracking, move events come only while a button is held and no row would light up
    // under the pointer.
    viewport()->setMouseTracking(true);
    // The hovered row is kept in hovered_ and repainted by setHovered, so Qt's own repaint on
    // entering and leaving is not needed.
    setAttribute(Qt::WA_Hover, false);

    // The state is copied once here and afterwards only changed by the slots connected below, so
    // tileAt() need not ask the environment for each row.
    current_ = env_->currentAudio();
    playing_ = env_->isPlaying();
    liked_ = env_->likedPaths();
    connect(env_, &TileListEnvironment::currentAudioChanged, this,
            &SliverLocalAudioTileList::onCurrentAudioChanged);
    connect(env_, &TileListEnvironment::playingChanged, this,
            &SliverLocalAudioTileList::onPlayingChanged);
    connect(env_, &TileListEnvironment::likedPathsChanged, this,
            &SliverLocalAudioTileList::onLikedPathsChanged);
    // The signal's argument is not used: whichever picture is ready, all rows in sight repaint.
    connect(images_, &TileImageLoader::imageReady, viewport(),
            [this](const QString&) { viewport()->update(); });
    if (auto* theme = scope.services().peek<ThemeController>()) {
        connect(theme, &ThemeController::themeChanged, viewport(),
                [this] { viewport()->update(); });
    }

    // The handler keeps a plain pointer to the scope's services, so these must live as long as the
    // list does.
    connect(this, &SliverLocalAudioTileList::optionsRequested, this,
            [this, services = &scope.services()](const LocalAudioTile& tile,
                                                 const QRect& globalAnchor) {
                AudioTileOptionParams options;
                options.pageId = tile.pageId;
                options.audios = {tile.audio};
                options.searchTerm = tile.searchTerm();
                options.allowRemove = tile.allowRemove();
                AudioTileOptionButton::openMenu(*services, options, globalAnchor, viewport());
            });

    // Both callbacks are set before the rows, so the model can already use them when the rows come
    // in.
    model_->setVisibleRows([this] { return visibleRows(); });
    model_->setRowTile([this](int row) { return tileAt(row); });
    // A row source wins over a plain list when the caller gives both.
    if (params_.rows) {
        model_->setRows(std::move(params_.rows));
    } else {
        model_->setAudios(std::move(params_.audios));
    }
    // Either moved from or passed over in favour of rows; from here on the model alone holds the
    // titles.
    params_.audios.clear();
    relayout();
}

SliverLocalAudioTileList::~SliverLocalAudioTileList() = default;

void SliverLocalAudioTileList::setAudios(QList<Audio> audios) {
    // Row numbers kept for hover and press belong to the old list, so they go before the new one
    // comes in.
    forgetRows();
    model_->setAudios(std::move(audios));
    relayout();
}

void SliverLocalAudioTileList::setRows(std::shared_ptr<const TitleRowSource> rows) {
    forgetRows();
    model_->setRows(std::move(rows));
    relayout();
    // Unlike setAudios, a new row source also starts from its top.
    scrollToTop();
}

void SliverLocalAudioTileList::forgetRows() {
    hovered_ = -1;
    pressedRow_ = -1;
    // A changed list is looked at again: a file may have come back or gone since.
    fileExists_.clear();
}

const QList<Audio>& SliverLocalAudioTileList::audios() const {
    return model_->audios();
}

int SliverLocalAudioTileList::titleCount() const {
    return model_->rowCount();
}

void SliverLocalAudioTileList::dataChanged(const QModelIndex& topLeft,
                                           const QModelIndex& bottomRight,
                                           const QList<int>& roles) {
    if (topLeft == bottomRight) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // A page of rows arrived: the view would repaint all it shows, though the page is mostly
    // out of sight (it is fetched ahead). Only the changed rows in sight repaint; the list has
    // no editors and in list mode nothing else depends on the rows' data.
    const QRect seen = viewport()->rect();
    const auto [first, last] = visibleRows();
    // Nothing is in sight, so nothing needs to repaint now.
    if (first < 0) return;
    QRect dirty;
    // Takes the overlap of changed and visible rows: for a page of rows 100 to 199 with 95 to 104
    // in sight, only 100 to 104 are repainted.
    for (int row = std::max(first, topLeft.row()); row <= std::min(last, bottomRight.row()); ++row)
        dirty |= visualRect(model_->index(row)) & seen;
    if (!dirty.isEmpty()) viewport()->update(dirty);
}

std::pair<int, int> SliverLocalAudioTileList::visibleRows() const {
    // Also inside a page's scroll area, where the viewport is taller than what is seen.
    const QRect seen = viewport()->visibleRegion().boundingRect();
    // The pair {-1, -1} stands for no row in sight; callers test the first value.
    if (seen.isEmpty() || model_->rowCount() == 0) return {-1, -1};
    const int x = seen.center().x();
    // Between rows lies spacing that belongs to none: look a little further.
    auto rowNear = [&](int y, int step) {
        // Probes 64 points 2 pixels apart, which reaches 126 pixels inwards from the edge.
        for (int k = 0; k < 64; ++k, y += step) {
            const int row = indexAt(QPoint(x, y)).row();
            if (row >= 0) return row;
        }
        return -1;
    };
    const int first = rowNear(seen.top(), 2);
    const int last = rowNear(seen.bottom(), -2);
    // When no row is found near an edge, as below the end of a short list, the range opens to that
    // end of the list, so it is too wide rather than too narrow.
    return {first < 0 ? 0 : first, last < 0 ? model_->rowCount() - 1 : last};
}

// A given width replaces the viewport's for choosing the layout and makes resizing irrelevant to
// it; an empty value returns to the viewport's own width.
void SliverLocalAudioTileList::setAvailableWidth(std::optional<double> width) {
    availableWidth_ = width;
    relayout();
}

void SliverLocalAudioTileList::relayout() {
    const double width = availableWidth_.value_or(viewport()->width());
    const TileLayout next = TileLayout::forList(width, model_->rowCount(), params_.audioPageType);
    // Only the style affects the row height, so the view lays out its items again just for that.
    // The row count may have changed without it, so updateGeometry() below runs every time.
    const bool heightChanged = next.style != layout_.style;
    layout_ = next;
    delegate_->setRowStyle(layout_.style);
    if (heightChanged) scheduleDelayedItemsLayout();
    updateGeometry();
    viewport()->update();
}

QSize SliverLocalAudioTileList::viewportSizeHint() const {
    const int row =
        (layout_.style == AudioTileStyle::normal ? LocalAudioTileDelegate::normalRowHeight
                                                 : LocalAudioTileDelegate::compactRowHeight) +
        LocalAudioTileDelegate::rowSpacing;
    // The full height of all rows, for a list that grows inside a scrolling page: 10 normal rows
    // ask for 690, 10 compact ones for 530.
    return {0, row * model_->rowCount()};
}

void SliverLocalAudioTileList::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QListView::scrollTo(index, hint);
    // With its own scroll bar switched off, the list relies on the nearest QScrollArea around it
    // to bring the row into sight.
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || !index.isValid()) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            const QRect rect = visualRect(index);
            // ensureVisible() expects coordinates of the page's content widget, not of this
            // viewport.
            const QPoint centre = viewport()->mapTo(page->widget(), rect.center());
            // Clear of a control panel pinned over the top of the page.
            page->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 80);
            return;
        }
    }
}

void SliverLocalAudioTileList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (!availableWidth_) relayout();
}

// Builds the tile anew on each call. It is const for its callers but has a side effect: the path
// of a local file not looked at yet is queued for checkFiles().
LocalAudioTile SliverLocalAudioTileList::tileAt(int row) const {
    // Also counts tiles built for clicks and tooltips, not only painted ones.
    ++paintedRows_;
    LocalAudioTile t;
    t.pageId = params_.pageId;
    if (const Audio* audio = model_->loadedAudio(row)) {
        t.audio = *audio;
    } else {
        t.placeholder = true;
    }
    t.audioPageType = params_.audioPageType;
    // A placeholder carries a default Audio, so it is kept out of the comparison with the current
    // one.
    t.selected = !t.placeholder && current_.has_value() && t.audio == *current_;
    t.isPlayerPlaying = playing_;
    t.showLeadingImage = layout_.showLeadingImage;
    t.showDuration = layout_.showDuration;
    t.showSubTitleColumn = layout_.showSubTitleColumn;
    t.showAlbum = layout_.showAlbum;
    t.audioTileStyle = layout_.style;
    t.hovered = row == hovered_;
    t.liked = !t.placeholder && isLiked(t.audio);
    if (!t.placeholder && t.audio.audioType() == AudioType::local && t.audio.path()) {
        const QString& path = *t.audio.path();
        if (const auto found = fileExists_.constFind(path); found != fileExists_.cend()) {
            // Until a check has answered, the row counts as present and is painted normally.
            t.fileMissing = !*found;
        } else {
            filesToCheck_.insert(path);
            // One timer is enough for all rows painted in this pass, as it fires after them and
            // takes their paths as one batch. While a check runs none is needed, since its end
            // looks at filesToCheck_ again.
            if (!fileCheckScheduled_ && !checkingFiles_) {
                fileCheckScheduled_ = true;
                QTimer::singleShot(0, const_cast<SliverLocalAudioTileList*>(this),
                                   &SliverLocalAudioTileList::checkFiles);
            }
        }
    }
    return t;
}

bool SliverLocalAudioTileList::isLiked(const Audio& audio) const {
    return audio.path() && liked_.contains(*audio.path());
}

// True only for a file that was checked and found gone; an unchecked path gives false.
bool SliverLocalAudioTileList::isFileMissing(const QString& path) const {
    const auto found = fileExists_.constFind(path);
    return found != fileExists_.cend() && !*found;
}

// Takes the queued paths, looks them up on a worker thread and stores the answers back on
// resuming. checkingFiles_ keeps it to one check at a time.
void SliverLocalAudioTileList::checkFiles() {
    fileCheckScheduled_ = false;
    if (checkingFiles_ || filesToCheck_.isEmpty()) return;
    checkingFiles_ = true;
    QStringList paths(filesToCheck_.cbegin(), filesToCheck_.cend());
    filesToCheck_.clear();
    // A file system may be slow (a network share): the window never waits on it.
    auto looked = QtConcurrent::run([paths] {
        // The worker has its own copy of the paths and touches no member of the widget.
        QList<bool> exists;
        exists.reserve(paths.size());
        for (const QString& path : paths) exists.append(QFileInfo::exists(path));
        return exists;
    });
    // The coroutine gets everything as parameters, not captures: parameters live in the
    // coroutine's frame, while the lambda object is gone once this statement ends.
    detachLogged(
        [](QPointer<SliverLocalAudioTileList> self, QStringList paths,
           QFuture<QList<bool>> looked) -> QCoro::Task<void> {
            const QList<bool> exists = co_await looked;
            if (!self) co_return;
            // Must be reset before the checkFiles() call below, which would otherwise return at
            // its first test.
            self->checkingFiles_ = false;
            bool gone = false;
            for (qsizetype i = 0; i < paths.size(); ++i) {
                // The worker answers in the order of the paths, so the index ties each answer to
                // its file.
                self->fileExists_.insert(paths[i], exists[i]);
                gone = gone || !exists[i];
            }
            // Files that exist were already painted as present, so only a missing one changes the
            // picture.
            if (gone) self->viewport()->update();
            // Rows painted meanwhile.
            if (!self->filesToCheck_.isEmpty()) self->checkFiles();
        }(QPointer<SliverLocalAudioTileList>(this), std::move(paths), std::move(looked)),
        u"SliverLocalAudioTileList"_s);
}

void SliverLocalAudioTileList::tapRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const Audio* audio = model_->loadedAudio(row);
    // Tapping the current title toggles pause and resume instead of starting it again.
    if (audio && current_ && *audio == *current_) {
        if (playing_) {
            env_->pause();
        } else {
            env_->resume();
        }
        return;
    }
    // A paged model may not have fetched all its audios yet, so the queue has to be read first.
    if (model_->isPaged()) {
        playFrom(row);
        return;
    }
    // With only the row's audio the index lies beyond the list and the player starts at it.
    env_->play(params_.playWholeList ? model_->audios() : QList<Audio>{*audio}, params_.pageId,
               row);
}

void SliverLocalAudioTileList::playFrom(int row) {
    // The queue is the whole list: fetched on the database thread, so the window stays
    // responsive while 50,000 titles are read.
    const quint64 ticket = ++playTicket_;
    // The read starts here and is awaited in the coroutine below.
    auto all = model_->allAudios();
    detachLogged(
        [](QPointer<SliverLocalAudioTileList> self, quint64 ticket, int row,
           QCoro::Task<QList<std::optional<Audio>>> running) -> QCoro::Task<void> {
            QList<std::optional<Audio>> fetched = co_await std::move(running);
            // A later tap has raised playTicket_ meanwhile, so the older read gives up and the
            // last tapped row wins.
            if (!self || ticket != self->playTicket_) co_return;
            QList<Audio> audios;
            audios.reserve(fetched.size());
            // Rows without an audio are left out of the queue, so the start position moves down by
            // one for each gap before the row: with row 2 missing, row 5 starts at index 4.
            int index = 0;
            for (int i = 0; i < fetched.size(); ++i) {
                if (!fetched[i]) continue;
                if (i < row) ++index;
                audios.append(std::move(*fetched[i]));
            }
            if (audios.isEmpty()) co_return;
            if (!self->params_.playWholeList) {
                if (index >= audios.size()) co_return;
                const Audio one = audios.at(index);
                audios = {one};
                // Hands over the row number, just as tapRow does for a single title.
                index = row;
            }
            self->env_->play(std::move(audios), self->params_.pageId, index);
        }(QPointer<SliverLocalAudioTileList>(this), ticket, row, std::move(all)),
        u"SliverLocalAudioTileList"_s);
}

namespace {
// The pointer to member picks one rect out of the parts, so the six accessors below share the
// layout that painting uses. A row without a valid rect gives an empty one.
QRect rowPart(const SliverLocalAudioTileList& list, int row,
              QRect LocalAudioTileDelegate::Parts::*part) {
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    if (!rect.isValid()) return {};
    return LocalAudioTileDelegate::layout(rect, list.tileAt(row), list.layoutDirection()).*part;
}
}  // namespace

QRect SliverLocalAudioTileList::leadingRect(int row) const {
    return rowPart(*this, row, &LocalAudioTileDelegate::Parts::leading);
}
QRect SliverLocalAudioTileList::titleRect(int row) const {
    return rowPart(*this, row, &LocalAudioTileDelegate::Parts::title);
}
QRect SliverLocalAudioTileList::secondLineRect(int row) const {
    return rowPart(*this, row, &LocalAudioTileDelegate::Parts::secondLine);
}
QRect SliverLocalAudioTileList::albumRect(int row) const {
    return rowPart(*this, row, &LocalAudioTileDelegate::Parts::album);
}
QRect SliverLocalAudioTileList::likeRect(int row) const {
    return rowPart(*this, row, &LocalAudioTileDelegate::Parts::like);
}
QRect SliverLocalAudioTileList::optionsRect(int row) const {
    return rowPart(*this, row, &LocalAudioTileDelegate::Parts::options);
}

void SliverLocalAudioTileList::setHovered(int row) {
    // Move events arrive far more often than the row changes, so an unchanged row costs no
    // repaint.
    if (row == hovered_) return;
    const int old = hovered_;
    hovered_ = row;
    // The old row has to lose its highlight and the new one gain it; updateRows skips -1, which
    // means no row.
    updateRows({old, row});
}

void SliverLocalAudioTileList::updateRows(const QList<int>& rows) {
    for (int row : rows) {
        if (row < 0 || row >= model_->rowCount()) continue;
        const QRect r = visualRect(model_->index(row, 0));
        if (r.intersects(viewport()->rect())) viewport()->update(r);
    }
}

void SliverLocalAudioTileList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A row can be dragged only when the caller takes moves, the list is not paged and the left
    // button went down on a row.
    if (params_.onMove && !model_->isPaged() && pressedRow_ >= 0 &&
        event->buttons().testFlag(Qt::LeftButton)) {
        // Below Qt's drag distance the movement still counts as a click, so a slightly unsteady
        // hand does not lift the row.
        if (!dragging_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
            beginRowDrag();
        if (dragging_) {
            dragTo(pos);
            event->accept();
            return;
        }
    }
    setHovered(indexAt(pos).row());
    QListView::mouseMoveEvent(event);
}

// Gives a gap between rows, from 0 to the row count, not a row. For row 3 reaching from 207 to 275
// the middle is 241, so y = 230 gives gap 3 and y = 250 gives gap 4.
int SliverLocalAudioTileList::dropIndexAt(int y) const {
    const int count = model_->rowCount();
    if (count == 0) return 0;
    const int x = viewport()->width() / 2;
    const QModelIndex index = indexAt(QPoint(x, y));
    if (!index.isValid()) {
        // Between two rows, above the first or below the last.
        const QRect first = visualRect(model_->index(0));
        if (y < first.top()) return 0;
        // The first row that starts below the pointer is the one the gap lies in front of.
        for (int row = 0; row < count; ++row)
            if (y < visualRect(model_->index(row)).top()) return row;
        return count;
    }
    const QRect rect = visualRect(index);
    return y < rect.center().y() ? index.row() : index.row() + 1;
}

void SliverLocalAudioTileList::beginRowDrag() {
    dragging_ = true;
    // Clears the highlight before the row is grabbed below, so the lifted picture does not carry
    // it.
    setHovered(-1);
    const QRect rect = visualRect(model_->index(pressedRow_));
    // Keeps the row under the same point of the pointer: pressed at 230 in a row starting at 207
    // the offset is 23, so with the pointer at 300 the picture sits at 277.
    dragOffset_ = pressPos_.y() - rect.top();
    // The row lifted on a card-coloured surface with rounded corners, a little transparent.
    auto* tile = new QLabel(viewport());
    tile->setObjectName(u"draggedTile"_s);
    tile->setPixmap(viewport()->grab(rect));
    tile->setGeometry(rect);
    tile->setStyleSheet(u"QLabel#draggedTile { background: %1; border-radius: 8px; }"_s.arg(
        ThemeController::current().cardColor.name(QColor::HexArgb)));
    auto* opacity = new QGraphicsOpacityEffect(tile);
    opacity->setOpacity(0.8);
    tile->setGraphicsEffect(opacity);
    tile->show();
    dragTile_ = tile;
    // The timer is made at the first drag and reused by later ones.
    if (!autoScroll_) {
        autoScroll_ = new QTimer(this);
        autoScroll_->setInterval(20);
        connect(autoScroll_, &QTimer::timeout, this, &SliverLocalAudioTileList::autoScroll);
    }
}

void SliverLocalAudioTileList::dragTo(const QPoint& pos) {
    // Kept for autoScroll(), which goes on while the pointer rests near an edge and no move event
    // comes.
    lastDragY_ = pos.y();
    dropIndex_ = dropIndexAt(pos.y());
    if (dragTile_) dragTile_->move(0, pos.y() - dragOffset_);
    viewport()->update();
    const QRect seen = viewport()->visibleRegion().boundingRect();
    const bool nearEdge = pos.y() < seen.top() + 40 || pos.y() > seen.bottom() - 40;
    // Started only when idle, because start() on a running timer begins its interval anew and
    // steady movement would hold back the scrolling.
    if (nearEdge && !autoScroll_->isActive()) autoScroll_->start();
    if (!nearEdge) autoScroll_->stop();
}

void SliverLocalAudioTileList::autoScroll() {
    if (!dragging_) {
        autoScroll_->stop();
        return;
    }
    const QRect seen = viewport()->visibleRegion().boundingRect();
    // Up to 10 pixels every 20 ms, which is about 500 a second.
    const int step = lastDragY_ < seen.top() + 40 ? -10 : lastDragY_ > seen.bottom() - 40 ? 10 : 0;
    if (step == 0) return;
    // Its own scroll bar, or the page's when the list grows inside a scrolling page; there
    // the pointer's place in the list moves with the page.
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        // The pointer has not moved, but other rows now lie under it, so the drop gap is worked
        // out again.
        dragTo(QPoint(0, lastDragY_));
        return;
    }
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            QScrollBar* bar = page->verticalScrollBar();
            const int before = bar->value();
            bar->setValue(before + step);
            // Uses the distance the bar really moved: 5 pixels before its end a step of 10 moves
            // it by 5, and the pointer's place in the list shifts by 5 as well.
            dragTo(QPoint(0, lastDragY_ + bar->value() - before));
            return;
        }
    }
}

void SliverLocalAudioTileList::endDrag(bool drop) {
    // Both values are copied and the drag state is cleared before onMove runs last, so the
    // callback finds no drag in progress and may replace the rows.
    const int from = pressedRow_;
    // The gap is counted with the row still in its old place: row 2 dropped behind row 5 reports
    // 6. The gaps 2 and 3 both touch row 2 itself.
    const int to = dropIndex_;
    dragging_ = false;
    dropIndex_ = -1;
    pressedRow_ = -1;
    if (autoScroll_) autoScroll_->stop();
    if (dragTile_) dragTile_->deleteLater();
    viewport()->update();
    // Dropped where it was: no move.
    if (drop && from >= 0 && to >= 0 && to != from && to != from + 1) params_.onMove(from, to);
}

void SliverLocalAudioTileList::paintEvent(QPaintEvent* event) {
    // The rows are painted first so that the drop line lies over them.
    QListView::paintEvent(event);
    if (!dragging_ || dropIndex_ < 0) return;
    // The gap the row would drop into.
    const int count = model_->rowCount();
    int y = 0;
    // The gap after the last row has no row to take its top from, so the bottom of the last one is
    // used.
    if (dropIndex_ < count) {
        y = visualRect(model_->index(dropIndex_)).top();
    } else if (count > 0) {
        y = visualRect(model_->index(count - 1)).bottom() + 1;
    }
    QPainter painter(viewport());
    painter.fillRect(QRect(0, y - 1, viewport()->width(), 3),
                     ThemeController::current().colorScheme.primary);
}

void SliverLocalAudioTileList::leaveEvent(QEvent* event) {
    if (dragging_) return;
    setHovered(-1);
    QListView::leaveEvent(event);
}

void SliverLocalAudioTileList::mousePressEvent(QMouseEvent* event) {
    // Only a left press on a row is remembered; any other leaves -1, which no release can match.
    // The base class is not called, so the press itself triggers nothing.
    pressedRow_ =
        event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
    pressPos_ = event->position().toPoint();
    event->accept();
}

// Qt sends this instead of a second press, and the first release has already reset pressedRow_.
// The second release therefore matches no row, and a double click acts just once.
void SliverLocalAudioTileList::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void SliverLocalAudioTileList::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_) {
        // Takes the drop gap from the place of the release, not from the last move event.
        dragTo(event->position().toPoint());
        event->accept();
        // Releasing another button ends the drag without moving the row.
        endDrag(event->button() == Qt::LeftButton);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int row = indexAt(pos).row();
    // A click counts only when it is released on the row it was pressed on.
    const bool same = row >= 0 && row == pressedRow_;
    pressedRow_ = -1;
    event->accept();
    if (!same || event->button() != Qt::LeftButton) return;
    const LocalAudioTile tile = tileAt(row);
    if (tile.placeholder) return;
    const auto parts =
        LocalAudioTileDelegate::layout(visualRect(model_->index(row, 0)), tile, layoutDirection());
    if (parts.options.contains(pos)) {
        Q_EMIT optionsRequested(
            tile, QRect(viewport()->mapToGlobal(parts.options.topLeft()), parts.options.size()));
    } else if (tile.hasLikeButton() && parts.like.contains(pos)) {
        toggleLike(tile.audio);
    } else if (parts.leading.contains(pos) && (tile.hovered || tile.selected)) {
        // The leading part reacts only while it shows a play or pause button, which is when the
        // row is hovered or current.
        tapRow(row);
    } else if (parts.title.contains(pos)) {
        tapRow(row);
    } else if (parts.secondLine.contains(pos) && tile.secondLine().tappable) {
        // Passes on the text as shown; the disc and missing-file lines are not tappable and do not
        // get here.
        if (params_.onSubTitleTap) params_.onSubTitleTap(tile.secondLine().text);
    } else if (tile.showsAlbumColumn() && parts.album.contains(pos) && tile.albumTappable()) {
        if (params_.onAlbumTap) params_.onAlbumTap(tile.audio);
    }
}

void SliverLocalAudioTileList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        tapRow(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

bool SliverLocalAudioTileList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = indexAt(help->pos()).row();
        // The tile is built only for a real row; elsewhere an empty one stands in and the test on
        // row fails.
        if (const LocalAudioTile tile = row >= 0 ? tileAt(row) : LocalAudioTile{};
            row >= 0 && !tile.placeholder) {
            const auto parts = LocalAudioTileDelegate::layout(visualRect(model_->index(row, 0)),
                                                              tile, layoutDirection());
            const auto& l10n = AppLocalizations::of();
            QString text;
            if (tile.hasLikeButton() && parts.like.contains(help->pos())) {
                // The buttons keep their own tips on a row whose file is gone, because that
                // message is tested for last.
                text = isLiked(tile.audio) ? l10n.removeFromFavorites() : l10n.addToFavorites();
            } else if (parts.options.contains(help->pos())) {
                text = l10n.moreOptions();
            } else if (tile.fileMissing) {
                text = l10n.audioFileNotFound();
            }
            if (!text.isEmpty()) {
                QToolTip::showText(help->globalPos(), text, viewport());
                return true;
            }
        }
        // Nothing to tell here: an earlier tip is taken down, and returning true keeps the event
        // from the base class.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QListView::viewportEvent(event);
}

// Leaves liked_ alone; the heart changes once the environment reports likedPathsChanged.
void SliverLocalAudioTileList::toggleLike(const Audio& audio) {
    if (isLiked(audio)) {
        env_->removeLikedAudios({audio});
    } else {
        env_->addLikedAudios({audio});
    }
}

void SliverLocalAudioTileList::onCurrentAudioChanged() {
    // The old rows must be looked up before current_ changes, or they would keep their highlight
    // until the next repaint.
    const QList<int> before = model_->rowsOf(current_);
    current_ = env_->currentAudio();
    updateRows(before + model_->rowsOf(current_));
}

void SliverLocalAudioTileList::onPlayingChanged() {
    playing_ = env_->isPlaying();
    // The play state shows only on rows of the current audio, so the others need no repaint.
    updateRows(model_->rowsOf(current_));
}

void SliverLocalAudioTileList::onLikedPathsChanged() {
    liked_ = env_->likedPaths();
    // Which paths were added or removed is not worked out, so all rows in sight repaint.
    viewport()->update();
}
