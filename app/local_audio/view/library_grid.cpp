/*
 * Sets a list view up as a wrapping grid of icons and computes the width its cells can share.
 */
#include "local_audio/view/library_grid.h"

#include <QListView>
#include <QScrollBar>
#include <QStyle>

void LibraryGrid::setUp(QListView* view) {
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    // The view measures one item and applies its size to all, so every cell must be equally large.
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalScrollBar()->setSingleStep(20);
    view->viewport()->setAttribute(Qt::WA_Hover);
}

int LibraryGrid::layoutWidth(const QListView* view, const QSize& maximumViewportSize) {
    // With a viewport of 800 and a scroll bar of 16 this gives 783; under another scroll bar
    // policy, 799.
    int width = maximumViewportSize.width();
    if (view->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        width -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                            view->verticalScrollBar());
    // A cell wraps when it would reach the last pixel column, not only when it passes it.
    return width - 1;
}
