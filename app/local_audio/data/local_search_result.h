#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QStringList>

// What a library search found, each list in table order.
struct LocalSearchResult {
    QList<Audio> titles;
    QStringList artists;
    QList<qint64> albums;  // album ids
    QStringList genres;
    QStringList playlists;
};
