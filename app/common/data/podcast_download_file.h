#pragma once

#include <QString>

// The names a podcast download gives its files.
struct PodcastDownloadFile {
    // A download streams into the episode's file name with this suffix until it is complete;
    // the file name leaves room for it.
    static inline const QString partSuffix = QStringLiteral(".part");
};
