#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

// The collection's updates-only filter: off at every start, kept in memory only.
class PodcastUpdatesOnlyManager : public StateManager<bool> {
public:
    PodcastUpdatesOnlyManager() : StateManager<bool>(false) {}
    void set(bool on) { setState(on); }
};

inline const Provider<PodcastUpdatesOnlyManager> podcastUpdatesOnlyManagerProvider{
    "podcastUpdatesOnlyManagerProvider"};
