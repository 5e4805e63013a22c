#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

// What loading playlist files gave: one draft per file read, in the order chosen, and one
// line per file that could not be read, with its reason.
struct PlaylistFilesResult {
    QList<std::pair<QString, QList<Audio>>> drafts{};
    QStringList failures{};
    // The drafts that are pinned albums of a backup: imported as pinned albums.
    QSet<QString> pinnedAlbums{};
};
