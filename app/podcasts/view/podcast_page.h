#pragma once

#include "platform/state/subscription.h"
#include "platform/state/watch.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "podcasts/view/podcast_page_control_panel.h"
#include "podcasts/view/podcast_page_header.h"
#include "podcasts/view/podcast_page_title.h"
#include "podcasts/view/sliver_podcast_page_list.h"

class Progress;
class StateScope;

// One podcast, under its feed URL: loading, loaded or failed, as its episode list is. The
// loaded form has the bar with the title and a search button, the header, the control panel,
// the search field while shown and the episodes; from 900 wide the list scrolls beside the
// rest (300 at least).
//
// After its first frame it clears the podcast's update mark and stores the genre it was
// opened with. It tells once per mark-done that met episodes without duration. A wheel
// pulled past the top refreshes a subscribed podcast. Leaving it cleans the data of viewed
// podcasts that are not subscribed.
class PodcastPage : public QWidget {
    Q_OBJECT
public:
    enum class Form { none, loading, loaded, error };
    static constexpr int breakpoint = 900;
    static constexpr int sideWidth = 300;
    // How far the wheel must pull past the top (in eighths of a degree) to refresh.
    static constexpr int pullThreshold = 360;

    PodcastPage(StateScope& scope, QString feedUrl, std::optional<QString> genreName = std::nullopt,
                QWidget* parent = nullptr);
    ~PodcastPage() override;

    const QString& feedUrl() const { return feedUrl_; }
    Form form() const { return form_; }
    QWidget* body() const { return body_; }
    SliverPodcastPageList* list() const { return list_; }
    PodcastPageControlPanel* controlPanel() const { return panel_; }
    PodcastPageHeader* header() const { return header_; }
    PodcastPageTitle* barTitle() const { return barTitle_; }

    // Runs an update check of this podcast when it is subscribed; nothing otherwise. Answers
    // whether a check started.
    bool pullToRefresh();
    bool isRefreshing() const { return refreshing_; }

    // Pushes the page of the feed.
    static void open(StateScope& scope, const QString& feedUrl,
                     std::optional<QString> genreName = std::nullopt);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onEpisodes();
    void show(QWidget* body, Form form);
    QWidget* buildLoaded();
    void afterFirstFrame();

    StateScope& scope_;
    QString feedUrl_;
    std::optional<QString> genreName_;
    Watch<EpisodesManager> episodes_;
    Subscription missingDurations_;
    Form form_ = Form::none;
    QWidget* body_ = nullptr;
    QPointer<SliverPodcastPageList> list_;
    QPointer<PodcastPageControlPanel> panel_;
    QPointer<PodcastPageHeader> header_;
    QPointer<PodcastPageTitle> barTitle_;
    Progress* refreshRing_ = nullptr;
    bool refreshing_ = false;
    int pulled_ = 0;
    QElapsedTimer lastPull_;
};
