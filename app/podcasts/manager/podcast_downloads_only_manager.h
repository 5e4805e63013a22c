#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

// The downloads-only filter of the collection and of every episode list: off at every
// start, kept in memory only.
class PodcastDownloadsOnlyManager : public StateManager<bool> {
public:
    PodcastDownloadsOnlyManager() : StateManager<bool>(false) {}
    void set(bool on) { setState(on); }
    // Flips the filter; answers the new value.
    bool toggle() {
        setState(!state());
        return state();
    }
};

inline const Provider<PodcastDownloadsOnlyManager> podcastDownloadsOnlyManagerProvider{
    "podcastDownloadsOnlyManagerProvider"};
