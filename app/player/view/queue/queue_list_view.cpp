/*
 * Turns mouse input on the queue into play, remove and move callbacks, changing no rows itself. A
 * press remembers its row, a move becomes a drag once the pointer has gone the platform's drag
 * distance, and the release decides which callback runs. Hover and drag state repaint the
 * viewport, where the delegate reads them through the accessors and paintEvent() adds the drop
 * line.
 */
#include "player/view/queue/queue_list_view.h"

#include "common/view/theme/theme_controller.h"
#include "player/view/queue/queue_list_model.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

QueueListView::QueueListView(QWidget* parent) : QListView(parent) {
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The list is drawn by its delegate; the drag is ours, so the view's own drag and drop
    // stays off and never moves rows itself.
    setDragDropMode(QAbstractItemView::NoDragDrop);
}

QRect QueueListView::removeRect(const QRect& row, Qt::LayoutDirection direction) {
    // For a row at 0,0 sized 300 x 44, right() is 299 and the centre is at y 21, so the button
    // starts at x 259, y 6. Right to left, it is mirrored within the row to x 11.
    return QStyle::visualRect(direction, row,
                              QRect(row.right() - 10 - removeSize,
                                    row.center().y() - removeSize / 2, removeSize, removeSize));
}

bool QueueListView::isCurrent(int row) const {
    return model() && model()->index(row, 0).data(QueueListModel::isCurrentRole).toBool();
}

bool QueueListView::offersRemove(int row) const {
    return hovered_ == row && !dragging_ && !isCurrent(row);
}

// The upper half of row 2 gives 2, its lower half 3. Points on no row give 0 above the first row
// and the row count elsewhere, which appends; an empty list gives 0.
int QueueListView::insertionIndexAt(const QPoint& point) const {
    const int count = model() ? model()->rowCount() : 0;
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        if (count == 0) return 0;
        const QRect first = visualRect(model()->index(0, 0));
        return point.y() < first.top() ? 0 : count;
    }
    const QRect rect = visualRect(index);
    return point.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void QueueListView::setHovered(std::optional<int> row) {
    if (row == hovered_) return;
    hovered_ = row;
    viewport()->update();
}

void QueueListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QListView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on empty space clears the row, so its release goes to the base class and starts
    // nothing.
    pressed_ = index.isValid() ? std::optional<int>(index.row()) : std::nullopt;
    pressPoint_ = event->position().toPoint();
    dragging_ = false;
    event->accept();
}

void QueueListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (pressed_ && (event->buttons() & Qt::LeftButton)) {
        if (!dragging_ &&
            (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
            dragging_ = true;
        if (dragging_) {
            dropIndex_ = insertionIndexAt(point);
            viewport()->update();
            // Hover stays as it was during a drag, and the base class sees no movement.
            return;
        }
    }
    const QModelIndex index = indexAt(point);
    setHovered(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
    QListView::mouseMoveEvent(event);
}

void QueueListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QListView::mouseReleaseEvent(event);
    const int row = *pressed_;
    // Copied first, because the state is cleared before a callback runs: by then draggedRow() and
    // dropIndex() are already empty.
    const bool dragged = dragging_;
    pressed_.reset();
    dragging_ = false;
    viewport()->update();
    event->accept();
    if (dragged) {
        const int target = insertionIndexAt(event->position().toPoint());
        // Dropping an entry just before or after itself leaves the order as it is.
        if (target != row && target != row + 1 && onMove) onMove(row, target);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // Releasing on a different row than the pressed one cancels the click.
    if (!index.isValid() || index.row() != row) return;
    // The current entry has no remove button, so a click in that area plays it like the rest of
    // the row.
    if (removeRect(visualRect(index), layoutDirection()).contains(event->position().toPoint()) &&
        !isCurrent(row)) {
        if (onRemove) onRemove(row);
        return;
    }
    if (onPlay) onPlay(row);
}

void QueueListView::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    QListView::leaveEvent(event);
}

void QueueListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!dragging_ || !model()) return;
    // Where the entry would land.
    const int count = model()->rowCount();
    int y = 0;
    if (count > 0) {
        // Position `count` has no row of its own, so the line goes under the last one.
        y = dropIndex_ < count ? visualRect(model()->index(dropIndex_, 0)).top()
                               : visualRect(model()->index(count - 1, 0)).bottom();
    }
    // Item views paint on their viewport, and visualRect() gives coordinates in it.
    QPainter painter(viewport());
    painter.setPen(QPen(ThemeController::current().colorScheme.primary, 2));
    painter.drawLine(0, y, viewport()->width(), y);
}
