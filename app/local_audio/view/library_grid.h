#pragma once

class QListView;
class QSize;

// The look and behaviour that every lazy grid of the library page shares.
class LibraryGrid {
public:
    static void setUp(QListView* view);
    // The width the list view lays its cells out in: its largest viewport less the room it
    // keeps for a vertical scroll bar that may appear. Cells wider in sum wrap a column early.
    static int layoutWidth(const QListView* view, const QSize& maximumViewportSize);
};
