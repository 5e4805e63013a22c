#pragma once

#include <QString>

#include <optional>

// One entry of a playlist file: a stream URL, or the absolute path of a local file.
struct PlaylistEntry {
    QString link;
    bool remote = false;
    std::optional<QString> title{};
    friend bool operator==(const PlaylistEntry&, const PlaylistEntry&) = default;
};
