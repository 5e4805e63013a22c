#pragma once

#include "player/data/duration.h"

#include <QHash>
#include <QString>

// What the podcast-progress manager shows: positions by episode URL, whether an update
// of them runs, and whether the last "mark as played" met an episode without duration.
struct AudioProgressState {
    QHash<QString, Duration> lastPositions;
    bool isToggling = false;
    bool hasMissingDuration = false;

    bool operator==(const AudioProgressState&) const = default;
};
