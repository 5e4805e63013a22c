#pragma once

#include "common/data/audio.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// Where one episode's download stands. `failed` is kept apart from `removed` so that a
// download that went wrong is never reported as one the user removed.
enum class DownloadStatus { inProgress, completed, cancelled, removed, failed };

// One download event, or an episode's download state.
struct PodcastDownload {
    DownloadStatus status = DownloadStatus::removed;
    Audio audio;
    std::optional<QString> filePath;

    // Episodes compare by URL.
    bool operator==(const PodcastDownload& other) const {
        return status == other.status && audio.url() == other.audio.url() &&
               filePath == other.filePath;
    }
};

inline size_t qHash(const PodcastDownload& d, size_t seed = 0) {
    return qHashMulti(seed, int(d.status), d.audio.url().value_or(QString()),
                      d.filePath.value_or(QString()));
}
