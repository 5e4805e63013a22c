#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// The system's folder and file dialogs, without filters, initial folder or button text. The
// dialogs are the host's plugins, looked up at each call. Virtual so that a test can answer
// the dialogs itself: a real dialog waits for a user that a headless run does not have.
class ExternalPathService {
public:
    virtual ~ExternalPathService() = default;
    // The chosen folder; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> getPathOfDirectory();
    // The chosen file; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> getPathOfFile();
    // The chosen files; empty when cancelled.
    virtual QCoro::Task<QStringList> getPathsOfFiles();
};
