#pragma once

#include "common/data/audio.h"
#include "local_audio/data/failed_import.h"

#include <QList>
#include <QStringList>

// What a scan of the music folder hands back from its worker: the titles in listing order,
// the paths and listing errors that failed, and the number of playable files found.
struct LocalAudioScanResult {
    QList<Audio> audios;
    QList<FailedImport> failedImports;
    int filesCount = 0;
};
