/*
 * Turns state changes of three managers into Qt signals, and forwards the two requests to the
 * service and the clean manager. The constructor subscribes, and the callbacks live in
 * `subscriptions_` as long as this object. The scope is held by reference and must outlive it.
 */
#include "podcasts/manager/scope_podcast_background_events.h"

#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/podcast_clean_manager.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/service/podcast_service.h"

ScopePodcastBackgroundEvents::ScopePodcastBackgroundEvents(StateScope& scope) : scope_(scope) {
    using Downloads = AsyncValue<DownloadManagerState>;
    // The handlers want the downloads' last known state: a reload or failure keeps it.
    subscriptions_.push_back(scope_.listen(
        downloadManagerProvider, [this](const Downloads* previous, const Downloads& next) {
            // Null until the downloads have loaded once; no signal goes out before that. The
            // previous state can be null too, so receivers must expect a null first argument.
            const DownloadManagerState* now = next.valueOrNull();
            if (!now) return;
            Q_EMIT downloadsChanged(previous ? previous->valueOrNull() : nullptr, *now);
        }));
    subscriptions_.push_back(
        scope_.listen(podcastUpdatesManagerProvider,
                      [this](const PodcastUpdatesState* previous, const PodcastUpdatesState& next) {
                          Q_EMIT updatesChanged(previous, next);
                      }));
    // Passed on unfiltered, unlike the downloads, so receivers also see a clean-up that is loading
    // or has failed.
    subscriptions_.push_back(
        scope_.listen(podcastCleanManagerProvider,
                      [this](const PodcastCleanState* previous, const PodcastCleanState& next) {
                          Q_EMIT cleanChanged(previous, next);
                      }));
}

ScopePodcastBackgroundEvents::~ScopePodcastBackgroundEvents() = default;

QCoro::Task<std::optional<PodcastShortInfo>> ScopePodcastBackgroundEvents::getPodcastShortInfo(
    QString feedUrl) {
    auto service = scope_.services().get<PodcastService>();
    auto reading = service->getPodcastShortInfo(std::move(feedUrl));
    co_return co_await std::move(reading);
}

QCoro::Task<QStringList> ScopePodcastBackgroundEvents::clean(bool reclaimDiskSpace) {
    // Goes through the manager rather than the service, so the run changes the manager's state and
    // cleanChanged is emitted besides the answer given here.
    auto cleaning = scope_.read(podcastCleanManagerProvider).clean(reclaimDiskSpace);
    co_return co_await std::move(cleaning);
}
