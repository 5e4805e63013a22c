/*
 * Connects callers that track podcast downloads with the podcast service, looked up in the
 * registry on each call. Single downloads are passed straight on. Loading or removing all of them
 * first collects the download folder and the list of written files, then hands both to the
 * service.
 */
#include "app/podcast_download_index.h"

#include "platform/service_registry.h"
#include "podcasts/service/download_service.h"
#include "podcasts/service/podcast_service.h"
#include "settings/service/settings_service.h"

std::optional<QString> PodcastDownloadIndex::getDownloadPath(const std::optional<Audio>& audio) {
    // Only asks whether the service exists, so a mere path query does not build it; until then
    // there is no path to give.
    if (!registry_->isCreated<PodcastService>()) return std::nullopt;
    return registry_->get<PodcastService>()->getDownloadPath(audio);
}

QCoro::Task<void> PodcastDownloadIndex::addDownload(QString feedUrl, QString filePath,
                                                    QString url) {
    // This local shared pointer stays in the coroutine frame, so the service outlives the wait
    // below even if the registry lets go of it.
    auto podcasts = registry_->get<PodcastService>();
    auto adding = podcasts->addDownload(std::move(feedUrl), std::move(filePath), std::move(url));
    co_await std::move(adding);
}

QCoro::Task<void> PodcastDownloadIndex::removeDownload(QString feedUrl, QString url) {
    auto podcasts = registry_->get<PodcastService>();
    auto removing = podcasts->removeDownload(std::move(feedUrl), std::move(url));
    co_await std::move(removing);
}

namespace {

// The folder in force and the files the downloads wrote there: a clean-up deletes only those.
struct PodcastDownloadFiles {
    std::optional<QString> folder;
    QStringList owned;
};

// The registry is taken by reference and must stay valid while the task runs.
QCoro::Task<PodcastDownloadFiles> podcastDownloadFiles(ServiceRegistry& registry) {
    auto downloads = registry.get<DownloadService>();
    auto settings = registry.get<SettingsService>();
    auto reading = settings->downloadsDirOrDefault();
    PodcastDownloadFiles files;
    files.folder = co_await std::move(reading);
    // Read after the wait for the folder, so entries recorded in the meantime are included.
    files.owned = downloads->manifest().entries();
    co_return files;
}

}  // namespace

QCoro::Task<void> PodcastDownloadIndex::removeAllDownloads() {
    auto podcasts = registry_->get<PodcastService>();
    auto finding = podcastDownloadFiles(*registry_);
    PodcastDownloadFiles files = co_await std::move(finding);
    auto removing = podcasts->removeAllDownloads(std::move(files.folder), files.owned);
    co_await std::move(removing);
}

QCoro::Task<void> PodcastDownloadIndex::loadDownloads() {
    auto podcasts = registry_->get<PodcastService>();
    auto finding = podcastDownloadFiles(*registry_);
    // Collected the same way as for removeAllDownloads, so loading and removing go by the same
    // folder and manifest.
    PodcastDownloadFiles files = co_await std::move(finding);
    auto loading = podcasts->loadDownloads(std::move(files.folder), files.owned);
    co_await std::move(loading);
}
