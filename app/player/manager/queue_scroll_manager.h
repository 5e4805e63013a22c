#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"
#include "player/data/queue_scroll_state.h"

// The queue list's scrolling. Kept for the run (not stored), so the auto-scroll choice
// survives closing the full-window player.
class QueueScrollManager : public StateManager<QueueScrollState> {
public:
    void toggleAutoScroll() { setState(state().copyWith(!state().autoScroll)); }
    void setJumping(bool value) {
        if (state().isJumping != value) setState(state().copyWith({}, value));
    }
    void setShowSpinner(bool value) {
        if (state().showSpinner != value) setState(state().copyWith({}, {}, value));
    }
};

inline const Provider<QueueScrollManager> queueScrollManagerProvider{"queueScrollManagerProvider"};
