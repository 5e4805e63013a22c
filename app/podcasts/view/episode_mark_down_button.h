#pragma once

#include "common/data/audio.h"
#include "player/data/duration.h"

#include <QString>

#include <optional>

class StateScope;

// An episode tile's "mark as done" action. Done means the stored position equals the
// duration in whole milliseconds; an episode without duration is never done and cannot be
// marked.
class EpisodeMarkDownButton {
public:
    struct Look {
        bool enabled = false;
        bool selected = false;
        bool green = false;
        QString tooltip;
    };

    static bool isDone(const Audio& episode, std::optional<Duration> storedPosition);
    static Look look(const Audio& episode, std::optional<Duration> storedPosition, bool isCurrent,
                     bool isToggling);
    // Stores the duration as the episode's position.
    static void press(StateScope& scope, const Audio& episode);
};
