#pragma once

#include <QString>
#include <QStringList>

// What a listing of the music folder found: the playable files in listing order, and a
// text for every entry that could not be listed.
struct MediaFilesListing {
    QStringList failedImports;
    QStringList files;
};
