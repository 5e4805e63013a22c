/*
 * Gives a list view the settings shared by tile lists, leaving only the item size mode to the
 * caller.
 */
#include "common/view/tiles/tile_list_view_setup.h"

#include <QListView>
#include <QScrollBar>

void TileListViewSetup::apply(QListView& view, bool uniformItemSizes) {
    // True makes Qt assume one size for all items, so rows must not differ in height.
    view.setUniformItemSizes(uniformItemSizes);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalScrollBar()->setSingleStep(24);
    view.setFrameShape(QFrame::NoFrame);
    view.setMouseTracking(true);
    view.viewport()->setAutoFillBackground(false);
}
