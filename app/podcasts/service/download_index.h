#pragma once

#include "player/service/download_path_source.h"

#include <QString>

#include <qcoro/qcorotask.h>

// The downloads index (episode URL to file), the feeds with downloads and their stored rows,
// kept in step by the podcast service. The downloads only ever change it through here.
class DownloadIndex : public DownloadPathSource {
public:
    // Records a finished download; an episode already recorded keeps its entry.
    virtual QCoro::Task<void> addDownload(QString feedUrl, QString filePath, QString url) = 0;
    // Deletes the episode's file and forgets it.
    virtual QCoro::Task<void> removeDownload(QString feedUrl, QString url) = 0;
    // Deletes every recorded file and forgets them, then loads the downloads again.
    virtual QCoro::Task<void> removeAllDownloads() = 0;
    // Reads the stored downloads into the index, dropping those whose file is gone.
    virtual QCoro::Task<void> loadDownloads() = 0;
};
