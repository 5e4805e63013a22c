#pragma once

class QListView;

// The look and behaviour that every lazy grid of the library page shares.
class LibraryGrid {
public:
    static void setUp(QListView* view);
};
