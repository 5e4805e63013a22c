#pragma once

#include "common/data/audio.h"

#include <QString>

#include <optional>

// What the player needs of the podcast service: where an episode was downloaded.
class DownloadPathSource {
public:
    virtual ~DownloadPathSource() = default;
    // The local file of the episode's URL when it was downloaded and still exists.
    virtual std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) = 0;
};
