#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/family.h"
#include "platform/state/watch.h"
#include "podcasts/data/episodes_state.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class DownloadService;
class PodcastEpisodeDownloadManager;
class PodcastService;
class StateScope;
struct DownloadManagerState;

// The episode list of one podcast page: the feed's episodes, loaded once (from the store
// when it has them), searched, narrowed by the collection's filters and handed out in pages.
// A change of a filter, a saved position or a download recomputes the list in memory; only
// the first build and refresh() load the feed.
//
// It also holds a watch on the download of each of its episodes that is running, so a
// download ends only when the list is dropped, not when a row showing it scrolls away.
class EpisodesManager : public AsyncManager<EpisodesState> {
public:
    EpisodesManager(LazyService<PodcastService> podcasts, LazyService<DownloadService> downloads,
                    QString feedUrl);
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<EpisodesManager> fromServices(ServiceRegistry& services,
                                                         const QString& feedUrl);
    ~EpisodesManager() override;

    const QString& feedUrl() const { return feedUrl_; }
    const EpisodesFields& fields() const { return fields_; }
    // The feed's episodes have arrived, perhaps none.
    bool isLoaded() const { return loaded_; }
    // Episode URLs whose running download this list keeps alive.
    QStringList heldDownloads() const;

    // Loads the feed from the network again.
    QCoro::Task<void> refresh();
    // One more page of the filtered episodes, when there are more.
    void loadMore();
    void setSearchQuery(std::optional<QString> text);
    // Switches between matching titles and descriptions.
    void setFilter();
    void toggleShowSearch();
    // Stores the order for the podcast and sorts the loaded episodes; a failure to store
    // reaches the caller with the list as it was.
    QCoro::Task<void> reorder(AudioSortOrder order);

protected:
    QCoro::Task<EpisodesState> build(Ref& ref) override;

private:
    EpisodesInputs inputs() const;
    EpisodesState computeState() const;
    // Publishes a state computed from the fields, once the episodes are loaded.
    void recompute();
    void takeEpisodes(QList<Audio> episodes, std::optional<AudioSortOrder> sortedBy);
    QCoro::Task<void> resolveOrder();
    void holdRunningDownloads(const DownloadManagerState* downloads);

    LazyService<PodcastService> podcasts_;
    LazyService<DownloadService> downloads_;
    QString feedUrl_;
    EpisodesFields fields_;
    QList<Audio> episodes_;
    QSet<QString> episodeUrls_;
    bool loaded_ = false;
    // Counts loads, so that one overtaken by a newer load drops its result.
    std::uint64_t loadGeneration_ = 0;
    StateScope* scope_ = nullptr;
    std::map<QString, Watch<PodcastEpisodeDownloadManager>> downloadWatches_;
};

inline const Family<EpisodesManager, QString> episodesManagerProvider{
    "episodesManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &EpisodesManager::fromServices}};
