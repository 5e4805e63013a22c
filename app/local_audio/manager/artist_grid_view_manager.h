#pragma once

#include "platform/state/state_scope.h"

// Whether the artist page (keyed by artist) shows albums as a grid (true) or titles as a
// list; set by the page's control panel, back to the grid when the page is opened anew.
class ArtistGridViewManager : public StateManager<bool> {
public:
    explicit ArtistGridViewManager(const QString&) : StateManager<bool>(true) {}
    void set(bool grid) { setState(grid); }
};

inline const Family<ArtistGridViewManager, QString> artistGridViewManagerProvider{
    "artistGridViewManagerProvider", Lifetime::autoDispose};
