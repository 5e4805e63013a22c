#pragma once

#include <QFileInfo>
#include <QString>

// Whether a file can be played. A fixed extension table, the same on every machine, not the
// system's MIME database. Pure data: safe on worker threads.
struct MediaFileX {
    static bool isPlayable(const QFileInfo& file);
    // The test on a path: not a "._" resource fork or an .m3u playlist (any letter case), and
    // an audio or video extension (the lower-cased text after the last "." of the path).
    static bool isPlayable(const QString& path);
};
