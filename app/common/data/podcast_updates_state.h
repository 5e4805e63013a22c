#pragma once

#include "common/data/audio.h"
#include "common/data/podcast_update_capsule.h"

#include <QList>
#include <QMap>
#include <QString>

#include <exception>
#include <optional>

// The state of the podcast update check.
struct PodcastUpdatesState {
    bool isRunning = false;
    // Share of the feeds handled in the current run, 0 to 1.
    double progress = 0.0;
    // Feed URL to the new episodes found for it; after a removal, every feed still marked,
    // each with no episodes.
    QMap<QString, QList<Audio>> updates{};
    // The failure of the last run, none when it succeeded.
    std::exception_ptr error{};
    std::optional<PodcastUpdateCapsule> lastCapsule{};
};
