#pragma once

#include "common/data/audio.h"
#include "common/data/podcast_update_capsule.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The state of the podcast update check.
struct PodcastUpdatesState {
    bool isRunning = false;
    // Feed URL to the new episodes found for it.
    QMap<QString, QList<Audio>> updates{};
    // The text of the check's failure.
    std::optional<QString> error{};
    std::optional<PodcastUpdateCapsule> lastCapsule{};
};
