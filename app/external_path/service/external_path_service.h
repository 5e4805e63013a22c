#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// The system's folder and file dialogs, without filters or button text. The
// dialogs are the host's plugins, looked up at each call. Virtual so that a test can answer
// the dialogs itself: a real dialog waits for a user that a headless run does not have.
class ExternalPathService {
public:
    virtual ~ExternalPathService() = default;
    // The chosen folder; none when cancelled. The dialog opens at `startDirectory` when that
    // folder exists, else at the home folder.
    virtual QCoro::Task<std::optional<QString>> getPathOfDirectory(QString startDirectory = {});
    // The chosen file; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> getPathOfFile();
    // The chosen files; empty when cancelled.
    virtual QCoro::Task<QStringList> getPathsOfFiles();
};
