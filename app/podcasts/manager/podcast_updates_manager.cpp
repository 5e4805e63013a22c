/*
 * Carries out update checks and mark removals one after another and reports each through a single
 * state. run() queues the work on the lock, and perform() marks the state as running, passes
 * progress on, and ends with the results, the error or both. Each step changes a copy of the
 * current state, so fields it does not set keep their values.
 */
#include "podcasts/manager/podcast_updates_manager.h"

#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "podcasts/data/podcast_update_failures_exception.h"
#include "podcasts/manager/podcast_updated_feeds_manager.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
const QString kUpdatesManagerTag = u"PodcastUpdatesManager"_s;
}  // namespace

std::unique_ptr<PodcastUpdatesManager> PodcastUpdatesManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<PodcastUpdatesManager>(LazyService<PodcastService>::in(services));
}

QCoro::Task<void> PodcastUpdatesManager::run(PodcastUpdateCapsule capsule) {
    QPointer<PodcastUpdatesManager> self(this);
    // Called when the run's turn comes, not when it is queued, so the test for `self` sees whether
    // the manager survived the wait.
    auto next = [self, capsule]() -> QCoro::Task<void> {
        // A run queued behind a manager that is gone has nothing to report to.
        if (!self) return []() -> QCoro::Task<void> { co_return; }();
        return self->perform(capsule);
    };
    auto queued = runs_.synchronized(std::move(next));
    co_await std::move(queued);
}

QCoro::Task<void> PodcastUpdatesManager::perform(PodcastUpdateCapsule capsule) {
    QPointer<PodcastUpdatesManager> self(this);
    auto podcasts = service_.get();
    {
        // `updates` is left alone: the last run's findings stay visible until this one has its
        // own.
        PodcastUpdatesState started = state();
        started.isRunning = true;
        started.progress = 0.0;
        started.error = nullptr;
        started.lastCapsule = capsule;
        setState(std::move(started));
    }
    PodcastService::ProgressCallback onProgress = [self](double progress) {
        if (!self) return;
        PodcastUpdatesState next = self->state();
        next.progress = progress;
        self->setState(std::move(next));
    };

    std::optional<QMap<QString, QList<Audio>>> found;
    std::exception_ptr error;
    try {
        if (capsule.type == PodcastUpdateType::remove) {
            auto removing = podcasts->removePodcastUpdates(capsule.feedUrls, onProgress);
            co_await std::move(removing);
            // Dropped as soon as the marks are gone, so its watchers need not wait for the reading
            // below, which may fail.
            if (self) self->ref().invalidate(podcastUpdatedFeedsManagerProvider);
            auto reading = podcasts->getPodcastUpdates();
            const OrderedStringSet marked = co_await std::move(reading);
            QMap<QString, QList<Audio>> stillMarked;
            // Only the feeds are known here, not their episodes: marks on A and B give A and B
            // with an empty list each. The map sorts by URL, so the order of marking is lost.
            for (const QString& feedUrl : marked) stillMarked.insert(feedUrl, {});
            found = std::move(stillMarked);
        } else {
            auto checking = podcasts->checkForUpdates(capsule.feedUrls, onProgress);
            found = co_await std::move(checking);
        }
    } catch (const PodcastUpdateFailuresException& failures) {
        // The other feeds were checked: their news stands beside the failures.
        found = failures.updates();
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;
    if (error) Logger::e(error, kUpdatesManagerTag);
    // Marks may have changed even when the run failed half-way.
    self->ref().invalidate(podcastUpdatedFeedsManagerProvider);
    PodcastUpdatesState done = self->state();
    done.isRunning = false;
    // Without a result the earlier updates and the last progress stay: a run that throws at 0.4
    // ends at 0.4 with its error. One with failing feeds ends at 1.0 with both updates and error.
    if (found) {
        done.progress = 1.0;
        done.updates = std::move(*found);
    }
    done.error = error;
    self->setState(std::move(done));
}
