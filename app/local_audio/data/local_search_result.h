#pragma once

#include <QList>
#include <QStringList>

// What a library search found, each list in table order. The titles as their row ids: a list
// shows them a page at a time (LibraryQueryDao::findTracksByIds); the count is the list's size.
struct LocalSearchResult {
    QList<qint64> titleIds;
    QStringList artists;
    QList<qint64> albums;  // album ids
    QStringList genres;
    QStringList playlists;
};
