#pragma once

#include "podcasts/service/download_index.h"

class ServiceRegistry;

// The downloads' view of the podcast service's index. Asking for a file never builds the
// podcast service: before it exists nothing counts as downloaded.
class PodcastDownloadIndex : public DownloadIndex {
public:
    explicit PodcastDownloadIndex(ServiceRegistry& registry) : registry_(&registry) {}

    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override;
    QCoro::Task<void> addDownload(QString feedUrl, QString filePath, QString url) override;
    QCoro::Task<void> removeDownload(QString feedUrl, QString url) override;
    // With the folder in force and the files the downloads wrote, so that the reload's
    // clean-up only ever deletes files of ours.
    QCoro::Task<void> removeAllDownloads() override;
    QCoro::Task<void> loadDownloads() override;

private:
    ServiceRegistry* registry_;
};
