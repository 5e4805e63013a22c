#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// The system's dialog for choosing a folder.
class FileSelectorPlugin {
public:
    virtual ~FileSelectorPlugin() = default;
    // The chosen folder; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> getDirectoryPath() = 0;
};
