#include "app/podcast_download_index.h"

#include "platform/service_registry.h"
#include "podcasts/service/download_service.h"
#include "podcasts/service/podcast_service.h"
#include "settings/service/settings_service.h"

std::optional<QString> PodcastDownloadIndex::getDownloadPath(const std::optional<Audio>& audio) {
    if (!registry_->isCreated<PodcastService>()) return std::nullopt;
    return registry_->get<PodcastService>()->getDownloadPath(audio);
}

QCoro::Task<void> PodcastDownloadIndex::addDownload(QString feedUrl, QString filePath, QString url) {
    auto podcasts = registry_->get<PodcastService>();
    auto adding = podcasts->addDownload(std::move(feedUrl), std::move(filePath), std::move(url));
    co_await std::move(adding);
}

QCoro::Task<void> PodcastDownloadIndex::removeDownload(QString feedUrl, QString url) {
    auto podcasts = registry_->get<PodcastService>();
    auto removing = podcasts->removeDownload(std::move(feedUrl), std::move(url));
    co_await std::move(removing);
}

QCoro::Task<void> PodcastDownloadIndex::removeAllDownloads() {
    auto podcasts = registry_->get<PodcastService>();
    auto downloads = registry_->get<DownloadService>();
    auto settings = registry_->get<SettingsService>();
    auto reading = settings->downloadsDirOrDefault();
    std::optional<QString> folder = co_await std::move(reading);
    const QStringList owned = downloads->manifest().entries();
    auto removing = podcasts->removeAllDownloads(std::move(folder), owned);
    co_await std::move(removing);
}
