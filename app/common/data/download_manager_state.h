#pragma once

#include "common/data/podcast_download.h"

#include <optional>

// What the shell reads of the download manager's state.
struct DownloadManagerState {
    std::optional<PodcastDownload> lastEvent{};

    bool operator==(const DownloadManagerState&) const = default;
};
