#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include <qcoro/qcorotask.h>

class SettingsService;

// The files this application created in the downloads folder, by absolute path. The folder
// may be the user's own, so the clean-up deletes from this list only and never lists the
// folder. A path is recorded before its file is created and dropped when the file is deleted
// or renamed, so a crash in between leaves at most a stale entry, never an unknown file.
class DownloadManifest {
public:
    static const QString preferenceKey;

    explicit DownloadManifest(std::shared_ptr<SettingsService> settings);

    QStringList entries() const;
    bool contains(const QString& path) const;
    // Written through before it returns, so the file may be created afterwards.
    QCoro::Task<void> record(QString path);
    QCoro::Task<void> drop(QString path);

    // Deletes every listed regular file whose path `keep` does not name and drops its entry;
    // an entry that is missing, a folder or a link is dropped, and what it names left alone.
    // Answers the deleted paths.
    QCoro::Task<QStringList> sweep(QSet<QString> keep);

private:
    QCoro::Task<void> write(QStringList paths);

    std::shared_ptr<SettingsService> settings_;
};
