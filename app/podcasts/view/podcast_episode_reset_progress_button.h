#pragma once

#include "common/data/audio.h"

class StateScope;

// An episode tile's "replay" action: forgets the stored position.
class PodcastEpisodeResetProgressButton {
public:
    static bool isEnabled(const Audio& episode, bool isToggling);
    static void press(StateScope& scope, const Audio& episode);
};
