#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One entry of a playlist file: a stream URL, or the absolute path of a local file.
struct PlaylistEntry {
    QString link;
    bool remote = false;
    std::optional<QString> title{};
    // Paths tried when `link` is no file: a Windows path ("Album\01.mp3", "C:\Music\...")
    // read with "/" and looked for below the playlist's folder.
    QStringList alternatives{};
    friend bool operator==(const PlaylistEntry&, const PlaylistEntry&) = default;
};
