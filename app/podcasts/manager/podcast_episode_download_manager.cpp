/*
 * Downloads, cancels and removes the file of one episode and mirrors the outcome to the
 * process-wide download manager. toggleDownload() picks the action from two facts: whether
 * `running_` holds a token, and whether the current value has a file path. The token ties a
 * download to its canceller: startDownload() stores it and gives it to the service, and
 * cancelDownload() fires it. Both coroutines copy what they need before their first co_await,
 * because the manager may be dropped while they wait.
 */
#include "podcasts/manager/podcast_episode_download_manager.h"

#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/service/download_exception.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/download_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

const QString kEpisodeDownloadTag = u"PodcastEpisodeDownloadManager"_s;

}  // namespace

std::unique_ptr<PodcastEpisodeDownloadManager> PodcastEpisodeDownloadManager::fromServices(
    ServiceRegistry& services, const Audio& audio) {
    return std::make_unique<PodcastEpisodeDownloadManager>(
        LazyService<DownloadService>::in(services), LazyService<DownloadIndex>::in(services),
        audio);
}

QCoro::Task<PodcastDownload> PodcastEpisodeDownloadManager::build(Ref& ref) {
    // A running download ends with its manager.
    QPointer<PodcastEpisodeDownloadManager> self(this);
    ref.onDispose([self] {
        if (self) self->cancelDownload();
    });
    auto service = service_.get();
    // The state comes from the service's known path, so an episode that was downloaded earlier
    // starts as completed, without any transfer.
    if (auto path = service->getDownloadPath(audio_))
        co_return PodcastDownload{DownloadStatus::completed, audio_, path};
    co_return PodcastDownload{DownloadStatus::removed, audio_, std::nullopt};
}

QCoro::Task<void> PodcastEpisodeDownloadManager::toggleDownload() {
    if (running_) {
        cancelDownload();
        co_return;
    }
    // A failed or cancelled result carries no path, so a toggle after one starts the download
    // again.
    const PodcastDownload* current = valueOrNull();
    if (current && current->filePath) {
        auto removing = removeDownload();
        co_await std::move(removing);
    } else {
        auto starting = startDownload();
        co_await std::move(starting);
    }
}

void PodcastEpisodeDownloadManager::cancelDownload() {
    if (!running_) return;
    // Copied out first, since reset() destroys the stored token. `running_` is empty before the
    // token fires, so code that runs in answer to the cancel already finds no download running.
    DownloadCancelToken token = *running_;
    running_.reset();
    token.cancel();
}

void PodcastEpisodeDownloadManager::setProgress(qint64 received, qint64 total) {
    // With a total of 0 or less no fraction can be formed, and the last progress stays; 50 of 200
    // gives 0.25. Reports that arrive after a cancel are dropped, because `running_` is empty by
    // then.
    if (total > 0 && running_) setLoading(double(received) / double(total));
}

QCoro::Task<void> PodcastEpisodeDownloadManager::startDownload() {
    // No suspension lies between this test and the assignment of `running_`, so a second call
    // during a download ends here and cannot start another.
    if (running_) co_return;
    QPointer<PodcastEpisodeDownloadManager> self(this);
    const Audio audio = audio_;
    DownloadCancelToken token;
    running_ = token;
    setLoading(0.0);
    // The process-wide manager hears how it ends, also when this one is gone by then.
    QPointer<DownloadManager> downloads(&ref().read(downloadManagerProvider));
    downloads->notifyEvent(PodcastDownload{DownloadStatus::inProgress, audio, std::nullopt});

    // Held here: the manager may be gone when the download ends.
    auto service = service_.get();
    // A copy, because `index_` goes with the manager while the download may still have a file to
    // record.
    auto index = index_;
    DownloadService::ProgressCallback onProgress = [self](qint64 received, qint64 total) {
        if (self) self->setProgress(received, total);
    };
    // Failed is the starting point: an answer without a file and a std::exception both keep it,
    // and only success or a cancel changes it.
    PodcastDownload result{DownloadStatus::failed, audio, std::nullopt};
    std::optional<QString> kept;
    try {
        auto downloading = service->download(token, onProgress, audio.podcastDownloadId(),
                                             audio.url().value_or(QString()));
        kept = co_await std::move(downloading);
        if (kept) {
            auto adding = index->addDownload(audio.feedUrl().value_or(QString()), *kept,
                                             audio.url().value_or(QString()));
            co_await std::move(adding);
            result = PodcastDownload{DownloadStatus::completed, audio, kept};
            // Emptied only once the index has the file. If addDownload() throws, `kept` still
            // holds the path and the file is discarded below, outside the handlers, where co_await
            // is allowed.
            kept.reset();
        } else {
            Logger::e(u"Download failed for "_s + audio.url().value_or(QString()) +
                          u": the server's final answer was not 200"_s,
                      kEpisodeDownloadTag);
        }
    } catch (const DownloadCancelledException&) {
        result.status = DownloadStatus::cancelled;
    } catch (const std::exception& e) {
        Logger::e(u"Download failed for "_s + audio.url().value_or(QString()) + u": "_s +
                      QString::fromUtf8(e.what()),
                  kEpisodeDownloadTag);
    }
    // A file that could not be recorded is not kept either.
    if (kept) {
        auto discarding = service->discard(*kept);
        co_await std::move(discarding);
    }
    if (self) {
        // After a cancel and a new start `running_` holds the newer download's token. The
        // comparison keeps this older run from clearing it.
        if (self->running_ == token) self->running_.reset();
        self->setData(result);
    }
    if (downloads) downloads->notifyEvent(result);
}

QCoro::Task<void> PodcastEpisodeDownloadManager::removeDownload() {
    QPointer<PodcastEpisodeDownloadManager> self(this);
    const Audio audio = audio_;
    QPointer<DownloadManager> downloads(&ref().read(downloadManagerProvider));
    const PodcastDownload* current = valueOrNull();
    // Copied before the first co_await: `current` points into the manager's state, which may
    // change or vanish during the removal.
    const std::optional<QString> path = current ? current->filePath : std::nullopt;
    auto index = index_.get();
    auto service = service_;
    auto removing =
        index->removeDownload(audio.feedUrl().value_or(QString()), audio.url().value_or(QString()));
    co_await std::move(removing);
    if (path) {
        // Runs after the index entry is gone, and only when a path was known.
        auto forgetting = service->forgetIfGone(*path);
        co_await std::move(forgetting);
    }
    const PodcastDownload result{DownloadStatus::removed, audio, std::nullopt};
    if (self) self->setData(result);
    if (downloads) downloads->notifyEvent(result);
}
