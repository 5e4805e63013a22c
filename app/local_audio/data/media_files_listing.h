#pragma once

#include "local_audio/data/failed_import.h"

#include <QList>
#include <QStringList>

// What a listing of the music folder found: the playable files in listing order, and every
// entry that could not be listed.
struct MediaFilesListing {
    QList<FailedImport> failedImports;
    QStringList files;
};
