/*
 * Tracks downloads by folding events into a state of running and recent episodes, and handles a
 * change of the downloads folder. The state is published as a whole each time: a method copies the
 * current one, edits the copy and hands it to setData. The coroutines read the state only after
 * their last wait, so events that arrive meanwhile are not overwritten.
 */
#include "podcasts/manager/download_manager.h"

#include "l10n/app_localizations.h"
#include "platform/service_registry.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/download_service.h"

#include <QDir>
#include <QPointer>

namespace {

// Two absent folders are the same, one absent and one present differ. Paths are compared as
// cleaned text, so "/a/b/" equals "/a/./b", while symbolic links are not resolved.
bool sameFolder(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return QDir::cleanPath(*a) == QDir::cleanPath(*b);
}

}  // namespace

std::unique_ptr<DownloadManager> DownloadManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<DownloadManager>(LazyService<DownloadService>::in(services),
                                             LazyService<DownloadIndex>::in(services));
}

// If the manager is gone after the wait, the result holds just the folder.
QCoro::Task<DownloadManagerState> DownloadManager::build(Ref&) {
    QPointer<DownloadManager> self(this);
    auto service = service_.get();
    auto reporting = service->setDownloadsDirectory(true);
    std::optional<QString> folder = co_await std::move(reporting);
    // Events that came while the folder was looked up are kept.
    DownloadManagerState state;
    if (self && self->valueOrNull()) state = *self->valueOrNull();
    state.downloadsDirectory = std::move(folder);
    co_return state;
}

// Works before build has finished too, starting from an empty state. Cancelled and failed
// downloads leave the running set but do not touch the recent list.
void DownloadManager::notifyEvent(const PodcastDownload& download) {
    DownloadManagerState next = valueOrNull() ? *valueOrNull() : DownloadManagerState{};
    if (download.status == DownloadStatus::inProgress) {
        if (!next.activeDownloads.contains(download.audio))
            next.activeDownloads.append(download.audio);
    } else {
        next.activeDownloads.removeAll(download.audio);
        if (download.status == DownloadStatus::completed) {
            // An episode already listed keeps its place instead of moving to the front.
            if (!next.recentDownloads.contains(download.audio))
                next.recentDownloads.prepend(download.audio);
        } else if (download.status == DownloadStatus::removed) {
            next.recentDownloads.removeAll(download.audio);
        }
    }
    next.lastEvent = download;
    setData(std::move(next));
}

bool DownloadManager::hasDownload(const Audio& audio) const {
    return service_->getDownloadPath(audio).has_value();
}

QCoro::Task<std::optional<QString>> DownloadManager::setDownloadsDirectory() {
    QPointer<DownloadManager> self(this);
    auto service = service_.get();
    // Copied before the first wait, so the removal below does not depend on the manager still
    // existing.
    auto index = index_;
    auto reporting = service->setDownloadsDirectory(true);
    const std::optional<QString> before = co_await std::move(reporting);
    auto asking = service->setDownloadsDirectory(false);
    const std::optional<QString> after = co_await std::move(asking);
    const bool changed = !sameFolder(before, after);
    // The downloads are removed before the state changes; if the removal throws, the old folder
    // and recent list stay published.
    if (changed) {
        auto removing = index->removeAllDownloads();
        co_await std::move(removing);
    }
    if (!self) co_return after;
    DownloadManagerState next = self->valueOrNull() ? *self->valueOrNull() : DownloadManagerState{};
    next.downloadsDirectory = after;
    if (changed) next.recentDownloads.clear();
    self->setData(std::move(next));
    co_return after;
}

// An episode without a title yields the sentence with an empty title.
std::optional<QString> DownloadManager::toastText(const PodcastDownload& event) {
    const auto& l10n = AppLocalizations::of();
    const QString title = event.audio.title().value_or(QString());
    switch (event.status) {
        case DownloadStatus::inProgress:
            return std::nullopt;
        case DownloadStatus::completed:
            return l10n.downloadFinished(title);
        case DownloadStatus::cancelled:
            return l10n.downloadCancelled(title);
        case DownloadStatus::removed:
            return l10n.downloadRemoved(title);
        case DownloadStatus::failed:
            return l10n.downloadFailed(title);
    }
    return std::nullopt;
}
