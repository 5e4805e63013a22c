#pragma once

#include "common/data/audio.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Files dropped onto a playlist page, read into titles one after the other in drop order.
struct PlaylistDropResult {
    // The snack bar a file asks for: its path, and whether it failed to import (else its
    // tags could not be read).
    struct Report {
        QString path;
        bool failedToImport = false;
        bool operator==(const Report&) const = default;
    };
    // None when the drop was abandoned: a missing, non-regular or unplayable file stops it,
    // and nothing is added.
    std::optional<QList<Audio>> audios;
    // Each report replaces the one before: only the last one is shown.
    std::optional<Report> lastReport;
};

class PlaylistDropReader {
public:
    // Blocking file reads: meant for a worker.
    static PlaylistDropResult read(const QStringList& paths);
    // read() on a QtConcurrent worker.
    static QFuture<PlaylistDropResult> readAsync(QStringList paths);
};
