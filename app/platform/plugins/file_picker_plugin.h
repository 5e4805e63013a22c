#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// The system's dialogs for choosing files.
class FilePickerPlugin {
public:
    virtual ~FilePickerPlugin() = default;
    // One file of any type; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFile() = 0;
    // Several files; empty when cancelled.
    virtual QCoro::Task<QStringList> pickFiles() = 0;
};
