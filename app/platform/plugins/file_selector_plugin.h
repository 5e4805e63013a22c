#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// The system's dialog for choosing a folder.
class FileSelectorPlugin {
public:
    virtual ~FileSelectorPlugin() = default;
    // The chosen folder; none when cancelled. The dialog opens at `startDirectory` when that
    // folder exists, else at the home folder.
    virtual QCoro::Task<std::optional<QString>> getDirectoryPath(QString startDirectory = {}) = 0;
};
