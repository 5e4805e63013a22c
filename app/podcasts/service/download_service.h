#pragma once

#include "player/service/download_path_source.h"
#include "podcasts/service/download_cancel_token.h"
#include "podcasts/service/download_manifest.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class DownloadIndex;
class ExternalPathService;
class QNetworkAccessManager;
class SettingsService;

// Fetches episode files into the downloads folder and changes that folder.
//
// A transfer streams into "<name>.part" and becomes "<name>" only after status 200, every
// byte of a known length and a clean close; anything else deletes the part file at once.
// Every file it creates is in the manifest first, so the clean-up can tell ours from the
// user's. As the player's download-path source it asks the downloads index.
class DownloadService : public DownloadPathSource {
public:
    // Bytes received and the total (0 or less when unknown).
    using ProgressCallback = std::function<void(qint64 received, qint64 total)>;
    // Keeps access to a chosen folder across restarts (path, preference key).
    using BookmarkSaver = std::function<QCoro::Task<void>(QString path, QString key)>;
    // The downloads index, or null while it does not exist yet.
    using IndexLookup = std::function<std::shared_ptr<DownloadIndex>()>;

    DownloadService(std::shared_ptr<ExternalPathService> externalPaths,
                    std::shared_ptr<SettingsService> settings,
                    std::shared_ptr<QNetworkAccessManager> http, BookmarkSaver saveBookmark,
                    IndexLookup index);
    ~DownloadService() override;

    // The file's path, or none when the server's final status is not 200. Throws
    // DownloadException with "Downloads directory not set" when there is no folder,
    // DownloadCancelledException on a cancel, and DownloadException for a refused URL or
    // name, a network or file failure or a short body.
    QCoro::Task<std::optional<QString>> download(DownloadCancelToken cancelToken,
                                                 ProgressCallback onReceiveProgress,
                                                 QString fileName, QString url);

    // The folder in force afterwards. Asks the user unless reportOnly; a cancelled dialog
    // or a missing folder changes nothing. Throws InvalidDownloadsDirectoryException when
    // no file can be created in the chosen folder.
    QCoro::Task<std::optional<QString>> setDownloadsDirectory(bool reportOnly);

    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override;

    // Deletes a finished file that could not be recorded, and its manifest entry.
    QCoro::Task<void> discard(QString path);
    // Drops the manifest entry of a file that someone else deleted.
    QCoro::Task<void> forgetIfGone(QString path);

    // The clean-up of the folder: deletes the files of ours that neither the index (its file
    // paths) nor a running download names. Answers the deleted paths.
    QCoro::Task<QStringList> deleteUnrecordedFiles(QSet<QString> indexedPaths);

    DownloadManifest& manifest() { return manifest_; }
    // The final and part paths of the running transfers: never the clean-up's to delete.
    QSet<QString> runningPaths() const { return running_; }

private:
    std::shared_ptr<ExternalPathService> externalPaths_;
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<QNetworkAccessManager> http_;
    BookmarkSaver saveBookmark_;
    IndexLookup index_;
    DownloadManifest manifest_;
    QSet<QString> running_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
