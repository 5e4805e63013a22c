#pragma once

#include <QStringList>

// What a library load reports: the paths and listing errors that the scan could not import
// (empty when the library was only read from the database).
struct LocalAudioInitResult {
    QStringList failedImports;
};
