#pragma once

#include "common/data/audio.h"

#include <QString>

#include <optional>

enum class DownloadStatus { inProgress, completed, cancelled, removed };

// One event of the episode downloads. Two are the same event when status, episode URL and
// file path agree: the download manager repeats its last event on unrelated changes.
struct PodcastDownload {
    DownloadStatus status = DownloadStatus::inProgress;
    Audio audio{};
    QString filePath{};

    bool operator==(const PodcastDownload& other) const {
        return status == other.status && audio.url() == other.audio.url() &&
               filePath == other.filePath;
    }
};
