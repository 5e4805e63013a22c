#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

// Whether the player fills the whole window. Starts false at every start; not stored.
class FullWindowModeManager : public StateManager<bool> {
public:
    FullWindowModeManager() : StateManager<bool>(false) {}

    void setFullWindowMode(bool value) { setState(value); }
    void toggleFullWindowMode() { setState(!state()); }
};

inline const Provider<FullWindowModeManager> fullWindowModeManagerProvider{
    "fullWindowModeManagerProvider"};
