#pragma once

#include <QLayout>
#include <QWidget>

class StateScope;

// The radio collection's views hold either their grid or, while there is nothing to show, the
// empty state: one of the two sits in the host's layout at a time. Returns the grid to fill, or
// null while the empty state shows.
template <class Grid, class MakeEmpty>
Grid* showRadioCollectionSlot(StateScope& scope, QWidget* host, bool isEmpty, QWidget*& empty,
                              Grid*& grid, MakeEmpty makeEmpty) {
    if (isEmpty) {
        if (grid) {
            grid->deleteLater();
            grid = nullptr;
        }
        if (!empty) {
            empty = makeEmpty();
            host->layout()->addWidget(empty);
        }
        return nullptr;
    }
    if (empty) {
        empty->deleteLater();
        empty = nullptr;
    }
    if (!grid) {
        grid = new Grid(scope, host);
        host->layout()->addWidget(grid);
    }
    return grid;
}
