#include "local_audio/view/library_grid.h"

#include <QListView>
#include <QScrollBar>

void LibraryGrid::setUp(QListView* view) {
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalScrollBar()->setSingleStep(20);
    view->viewport()->setAttribute(Qt::WA_Hover);
}
