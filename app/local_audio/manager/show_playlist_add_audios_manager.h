#pragma once

#include "platform/state/state_scope.h"

// Whether the playlist page (keyed by name) shows its add-titles field; hidden again when
// the page is opened anew.
class ShowPlaylistAddAudiosManager : public StateManager<bool> {
public:
    explicit ShowPlaylistAddAudiosManager(const QString&) : StateManager<bool>(false) {}
    // Inverts the state; returns the new value.
    bool toggle() {
        setState(!state());
        return state();
    }
};

inline const Family<ShowPlaylistAddAudiosManager, QString> showPlaylistAddAudiosManagerProvider{
    "showPlaylistAddAudiosManagerProvider", Lifetime::autoDispose};
