#pragma once

#include "common/data/audio.h"

#include <QString>

#include <functional>

class StateScope;

// An episode's play button: plays another episode after saving the current one's position,
// or pauses and resumes the current one.
class PodcastTilePlayButton {
public:
    // The spoken label: pause or play for the current episode, "Play all" for another.
    static QString label(bool isCurrent, bool isPlaying);
    // Stores the episode's duration without waiting; then, for another episode, saves the
    // current position and runs `onPlay`; for the current one pauses or resumes.
    static void press(StateScope& scope, const Audio& episode, bool isCurrent,
                      std::function<void()> onPlay);
};
