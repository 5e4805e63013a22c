/*
 * Loads a feed's episodes into episodes_ and derives each published state from that list, the
 * fields and the collection's filters. User actions change fields_ first and then recompute or
 * patch the state, so a choice made during a load is applied when the load ends. Build and refresh
 * each take a new generation number, and a load whose number is outdated drops its episodes. The
 * manager also keeps watches on running downloads, which are matched again after each load and
 * each download event.
 */
#include "podcasts/manager/episodes_manager.h"

#include "common/view/tiles/sort_list_by_audio_filter.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/audio_progress_manager.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/manager/podcast_downloads_only_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/manager/podcast_updates_only_manager.h"
#include "podcasts/service/download_service.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

bool episodesStatesAlike(const EpisodesState& a, const EpisodesState& b) {
    // Between loads the list holds the same records, so equal URLs mean equal episodes.
    return a.displayedCount == b.displayedCount && a.filteredCount == b.filteredCount &&
           a.hasMore == b.hasMore && a.order == b.order && a.showSearch == b.showSearch &&
           a.searchQuery == b.searchQuery && a.filter == b.filter &&
           a.filteredEpisodes == b.filteredEpisodes && a.episodes == b.episodes;
}

}  // namespace

EpisodesManager::EpisodesManager(LazyService<PodcastService> podcasts,
                                 LazyService<DownloadService> downloads, QString feedUrl)
    : podcasts_(std::move(podcasts)),
      downloads_(std::move(downloads)),
      feedUrl_(std::move(feedUrl)) {}

std::unique_ptr<EpisodesManager> EpisodesManager::fromServices(ServiceRegistry& services,
                                                               const QString& feedUrl) {
    return std::make_unique<EpisodesManager>(LazyService<PodcastService>::in(services),
                                             LazyService<DownloadService>::in(services), feedUrl);
}

EpisodesManager::~EpisodesManager() = default;

// The URLs come in the map's sorted order, not in the order the downloads started.
QStringList EpisodesManager::heldDownloads() const {
    QStringList urls;
    for (const auto& [url, watch] : downloadWatches_) urls.append(url);
    return urls;
}

// The listeners are set up before the load, so they can fire while it runs; recompute ignores them
// until loaded_ is true, but download watches are already brought up to date.
QCoro::Task<EpisodesState> EpisodesManager::build(Ref& ref) {
    QPointer<EpisodesManager> self(this);
    scope_ = &ref.scope();
    // A new build is a new list: the clean-up or an unsubscribe dropped the stored one.
    fields_ = EpisodesFields();
    episodes_.clear();
    episodeUrls_.clear();
    loaded_ = false;
    const std::uint64_t generation = ++loadGeneration_;

    // Listened to, not watched: a change recomputes in memory instead of building again,
    // which would load the feed.
    ref.listen(podcastUpdatesOnlyManagerProvider,
               [this](const bool*, const bool&) { recompute(); });
    ref.listen(podcastDownloadsOnlyManagerProvider,
               [this](const bool*, const bool&) { recompute(); });
    ref.listen(audioProgressManagerProvider,
               [this](const AudioProgressState* previous, const AudioProgressState& next) {
                   // Progress changes that leave the saved positions as they were do not recompute
                   // the list.
                   if (!previous || previous->lastPositions != next.lastPositions) recompute();
               });
    ref.listen(downloadManagerProvider, [this](const AsyncValue<DownloadManagerState>*,
                                               const AsyncValue<DownloadManagerState>& next) {
        holdRunningDownloads(next.valueOrNull());
        recompute();
    });

    auto service = podcasts_.get();
    // A copy of the order the load is asked for, since reorder may change the field during the
    // wait; takeEpisodes compares the two.
    const std::optional<AudioSortOrder> order = fields_.order;
    auto loading = service->findEpisodes(feedUrl_, true, order);
    QList<Audio> loaded = co_await std::move(loading);
    if (!self) co_return EpisodesState();
    if (generation != loadGeneration_) co_return computeState();  // a refresh took over
    takeEpisodes(std::move(loaded), order);
    auto resolving = resolveOrder();
    co_await std::move(resolving);
    if (!self) co_return EpisodesState();
    co_return computeState();
}

// Shows the loading state at once, which also makes recompute stand back until the result is
// published. Of several overlapping refreshes the one started last publishes its result.
QCoro::Task<void> EpisodesManager::refresh() {
    QPointer<EpisodesManager> self(this);
    fields_.displayedCount = EpisodesFields::pageSize;
    setLoading();
    const std::uint64_t generation = ++loadGeneration_;
    const std::optional<AudioSortOrder> order = fields_.order;
    auto service = podcasts_.get();
    std::exception_ptr failure;
    try {
        auto loading = service->findEpisodes(feedUrl_, false, order);
        QList<Audio> loaded = co_await std::move(loading);
        if (!self || generation != self->loadGeneration_) co_return;
        takeEpisodes(std::move(loaded), order);
        auto resolving = resolveOrder();
        co_await std::move(resolving);
    } catch (...) {
        // The error is held back until the generation check below, so a refresh that was overtaken
        // cannot replace newer data with its failure.
        failure = std::current_exception();
    }
    if (!self || generation != self->loadGeneration_) co_return;
    if (failure) {
        setError(failure);
    } else {
        setData(computeState());
    }
}

// Extends the visible part of the already filtered list without computing the filters again. If a
// page were 20 and 45 episodes matched, the count would go from 20 to 40 and then to 45, where
// hasMore turns false and further calls do nothing.
void EpisodesManager::loadMore() {
    if (!hasState() || !state().isData()) return;
    const EpisodesState& current = state().requireValue();
    if (!current.hasMore) return;
    const int count =
        std::max(0, int(std::min<qsizetype>(fields_.displayedCount + EpisodesFields::pageSize,
                                            current.filteredCount)));
    fields_.displayedCount = count;
    setData(current.copyWith(current.filteredEpisodes.first(count), count,
                             count < current.filteredCount, std::nullopt));
}

// Goes back to the first page, as the old count belonged to another result. During a load just the
// fields change, and the state computed at its end uses them.
void EpisodesManager::setSearchQuery(std::optional<QString> text) {
    fields_.searchQuery = std::move(text);
    fields_.displayedCount = EpisodesFields::pageSize;
    recompute();
}

void EpisodesManager::setFilter() {
    fields_.filter = fields_.filter == PodcastEpisodeFilter::title
                         ? PodcastEpisodeFilter::description
                         : PodcastEpisodeFilter::title;
    fields_.displayedCount = EpisodesFields::pageSize;
    recompute();
}

// Patches the flag alone, as the episodes shown do not depend on recomputing here. Without data
// the flag waits in fields_ for the next computed state.
void EpisodesManager::toggleShowSearch() {
    fields_.showSearch = !fields_.showSearch;
    if (hasState() && state().isData())
        setData(state().requireValue().copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                fields_.showSearch));
}

// The order is set before the wait so that a load finishing meanwhile already sorts by it and
// resolveOrder does not replace it. If storing throws, the sort and the recompute below are
// skipped.
QCoro::Task<void> EpisodesManager::reorder(AudioSortOrder order) {
    QPointer<EpisodesManager> self(this);
    fields_.order = order;
    fields_.displayedCount = EpisodesFields::pageSize;
    auto service = podcasts_.get();
    auto recording = service->reorderPodcast(feedUrl_, order);
    co_await std::move(recording);
    if (!self) co_return;
    // The loaded list is sorted here: loading it again could fetch the feed.
    sortListByAudioFilter(episodes_, order);
    recompute();
}

// Needs scope_, which build sets. The values are read without subscribing; the listeners made in
// build are what trigger a recompute.
EpisodesInputs EpisodesManager::inputs() const {
    EpisodesInputs in;
    in.updatesOnly = scope_->read(podcastUpdatesOnlyManagerProvider).state();
    in.downloadsOnly = scope_->read(podcastDownloadsOnlyManagerProvider).state();
    in.lastPositions = scope_->read(audioProgressManagerProvider).state().lastPositions;
    // The lookup is supplied just when the downloads filter is on. It captures the service rather
    // than this, so the function does not rely on the manager's lifetime.
    if (in.downloadsOnly) {
        auto downloads = downloads_.get();
        in.hasDownload = [downloads](const Audio& audio) {
            return downloads->getDownloadPath(audio).has_value();
        };
    }
    return in;
}

EpisodesState EpisodesManager::computeState() const {
    return EpisodesState::compute(episodes_, fields_, inputs());
}

void EpisodesManager::recompute() {
    // Until the feed has arrived there is nothing to show; its arrival computes the state
    // with the fields and filters then in force.
    if (!loaded_ || (hasState() && state().isLoading())) return;
    EpisodesState next = computeState();
    // Skips publishing an equal state, so that an event with no effect on this list does not
    // notify its listeners.
    if (hasState() && state().isData() && episodesStatesAlike(state().requireValue(), next)) return;
    setData(std::move(next));
}

// Replaces the list and all that is derived from it: the sorting, the URL set and the held
// watches. The URL set must be filled before the watches are matched, because it decides which
// downloads belong here.
void EpisodesManager::takeEpisodes(QList<Audio> episodes, std::optional<AudioSortOrder> sortedBy) {
    episodes_ = std::move(episodes);
    // A reorder during the load asked for another order than the load used.
    if (fields_.order && fields_.order != sortedBy)
        sortListByAudioFilter(episodes_, *fields_.order);
    episodeUrls_.clear();
    for (const Audio& episode : std::as_const(episodes_))
        if (episode.url()) episodeUrls_.insert(*episode.url());
    loaded_ = true;
    // Picks up downloads that were already running before this list arrived and so send no
    // starting event to it.
    holdRunningDownloads(scope_->read(downloadManagerProvider).valueOrNull());
}

// Fills in the order from the stored set of ascending podcasts: a feed in the set is ascending,
// another descending. It records the order without sorting. The field is checked again after the
// wait, so a reorder made meanwhile wins over the stored value.
QCoro::Task<void> EpisodesManager::resolveOrder() {
    if (fields_.order) co_return;
    QPointer<EpisodesManager> self(this);
    auto service = podcasts_.get();
    auto reading = service->ascendingPodcasts();
    const OrderedStringSet ascending = co_await std::move(reading);
    if (!self || self->fields_.order) co_return;
    fields_.order =
        ascending.contains(feedUrl_) ? AudioSortOrder::ascending : AudioSortOrder::descending;
}

// Builds the new set of watches beside the old one and swaps them at the end. With a and b held
// and b and c now running, b's watch is moved over, c gets a new one and a's is released with the
// old map. A null state releases them all.
void EpisodesManager::holdRunningDownloads(const DownloadManagerState* downloads) {
    if (!scope_) return;
    std::map<QString, Watch<PodcastEpisodeDownloadManager>> held;
    if (downloads) {
        for (const Audio& audio : downloads->activeDownloads) {
            const std::optional<QString>& url = audio.url();
            if (!url || held.count(*url)) continue;
            // Either match is enough: before the first load the URL set is empty, so the feed URL
            // alone decides.
            if (!episodeUrls_.contains(*url) && audio.feedUrl() != feedUrl_) continue;
            auto kept = downloadWatches_.find(*url);
            if (kept != downloadWatches_.end()) {
                // Moving the watch keeps the download held without a gap; releasing it and
                // watching again could end the download.
                held.emplace(*url, std::move(kept->second));
            } else {
                held.emplace(*url, scope_->watch(podcastEpisodeDownloadManagerProvider(audio)));
            }
        }
    }
    // Watches of downloads that ended go with the old map.
    downloadWatches_.swap(held);
}
