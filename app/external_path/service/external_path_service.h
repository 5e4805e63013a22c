#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// The system's folder and file dialogs, without filters, initial folder or button text. The
// dialogs are the host's plugins, looked up at each call.
class ExternalPathService {
public:
    // The chosen folder; none when cancelled.
    QCoro::Task<std::optional<QString>> getPathOfDirectory();
    // The chosen file; none when cancelled.
    QCoro::Task<std::optional<QString>> getPathOfFile();
    // The chosen files; empty when cancelled.
    QCoro::Task<QStringList> getPathsOfFiles();
};
