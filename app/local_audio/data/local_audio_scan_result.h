#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QStringList>

// What a scan of the music folder hands back from its worker: the titles in listing order,
// the paths and listing errors that failed, and the number of playable files found.
struct LocalAudioScanResult {
    QList<Audio> audios;
    QStringList failedImports;
    int filesCount = 0;
};
