#pragma once

#include "common/data/podcast_updates_state.h"
#include "platform/state/watch.h"
#include "podcasts/manager/podcast_downloads_only_manager.h"
#include "podcasts/manager/podcast_feeds_with_downloads_manager.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/manager/podcast_updates_only_manager.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/view/podcast_collection_rules.h"

#include <QPointer>
#include <QWidget>

class DefaultPageBody;
class PodcastCollectionControlPanel;
class PodcastCollectionGrid;
class Progress;
class QLabel;
class QVBoxLayout;
class SliverNewEpispdesList;

// The collection under its header: a filter bar (the two chips and the settings button)
// over the error of the subscriptions, the progress of an update check, the new episodes,
// the grid of subscribed podcasts or the empty collection's message. Scrolling up past the top
// starts the update check. Its first frame empties the in-memory picture cache and deletes
// what was stored of podcasts the user viewed without subscribing.
class PodcastsCollectionBody : public QWidget {
    Q_OBJECT
public:
    explicit PodcastsCollectionBody(QWidget* parent = nullptr);
    ~PodcastsCollectionBody() override;

    PodcastCollectionContent content() const { return content_; }
    PodcastCollectionControlPanel* controlPanel() const;
    PodcastCollectionGrid* grid() const;
    SliverNewEpispdesList* newEpisodesList() const;
    QLabel* progressLabel() const;
    QWidget* contentView() const { return contentView_; }
    QWidget* filterBar() const;

    // The update check of every subscription, asked for first above ten subscriptions; over
    // `context` for the dialog.
    static void startUpdateCheck(QWidget* context);
    // Opens the search page. Set to podcasts, it searches at once; `onlyWhenNotPodcast`
    // leaves a search page already on podcasts as it was, else sets it to podcast titles.
    static void openPodcastSearch(bool onlyWhenNotPodcast, bool clearQuery);

protected:
    void showEvent(QShowEvent* event) override;

private:
    PodcastCollectionInput input() const;
    void scheduleRebuild();
    void rebuild();
    QWidget* createContent(const PodcastCollectionInput& input);
    QWidget* createSettingsButton();
    void attachPullDown();

    Watch<PodcastUpdatesManager> updates_;
    Watch<SubscribedPodcastsManager> subscribed_;
    Watch<PodcastUpdatesOnlyManager> updatesOnly_;
    Watch<PodcastDownloadsOnlyManager> downloadsOnly_;
    Watch<PodcastFeedsWithDownloadsManager> feedsWithDownloads_;

    QVBoxLayout* column_ = nullptr;
    QPointer<DefaultPageBody> body_;
    QPointer<PodcastCollectionControlPanel> panel_;
    QPointer<QWidget> contentView_;
    QPointer<QLabel> progressLabel_;
    QPointer<Progress> progress_;
    PodcastCollectionContent content_ = PodcastCollectionContent::empty;
    // What the shown body was built from, to tell a change that needs a new one.
    std::optional<PodcastCollectionInput> shownInput_;
    std::exception_ptr shownError_;
    bool rebuildQueued_ = false;
    bool firstFrameDone_ = false;
};
