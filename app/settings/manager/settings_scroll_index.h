#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

// The section the settings page scrolls to when it opens. Lives with the root scope, not
// stored: 0 at every start.
class SettingsScrollIndex : public StateManager<int> {
public:
    SettingsScrollIndex() : StateManager<int>(0) {}
    void set(int index) { setState(index); }
};

inline const Provider<SettingsScrollIndex> settingsScrollIndexProvider{
    "settingsScrollIndexProvider"};
