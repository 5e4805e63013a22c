#pragma once

class QListView;

// What every long list of painted tiles sets on its view: no selection and no editing (the
// delegate draws and the list routes clicks), per-pixel scrolling in steps of 24 without a
// horizontal bar, no frame, pointer tracking for hover, and a viewport that lets the page
// show through.
struct TileListViewSetup {
    static void apply(QListView& view, bool uniformItemSizes);
};
