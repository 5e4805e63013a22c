#pragma once

#include "platform/state/watch.h"
#include "player/manager/audio_progress_manager.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/manager/podcast_short_info_manager.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/view/podcast_mark_done_button.h"

#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include "common/view/option_menu/audio_tile_option_button.h"
class QHBoxLayout;
class StateScope;

// "Replay all episodes": clears the stored progress of every filtered episode of the page.
class PodcastReplayButton : public PodcastProgressButton {
    Q_OBJECT
public:
    PodcastReplayButton(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);
};

// Subscribes or unsubscribes the page's podcast.
class PodcastSubButton : public QToolButton {
    Q_OBJECT
public:
    PodcastSubButton(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);

private:
    void refresh();

    QString feedUrl_;
    Watch<SubscribedPodcastsManager> subscribed_;
};

// Shows or hides the search field over the episodes.
class PodcastPageSearchButton : public QToolButton {
    Q_OBJECT
public:
    PodcastPageSearchButton(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);

private:
    Watch<EpisodesManager> episodes_;
};

// Asks the episode list for the other order; only a subscribed podcast keeps an order.
class PodcastReorderButton : public QToolButton {
    Q_OBJECT
public:
    PodcastReorderButton(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);
    bool showsAscending() const { return ascending_; }

private:
    void refresh();

    QString feedUrl_;
    Watch<SubscribedPodcastsManager> subscribed_;
    Watch<EpisodesManager> episodes_;
    bool ascending_ = false;
};

// The seven controls of a podcast page, in order: replay all, mark all done, subscribe, play
// all, search, reorder and more options.
class PodcastPageControlPanel : public QWidget {
    Q_OBJECT
public:
    PodcastPageControlPanel(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);

    // The controls in their order, for the page's tests.
    QList<QWidget*> controls() const;
    AudioTileOptionButton* optionButton() const { return options_; }

    // Plays the page: pauses or resumes when the queue is this feed; plays every filtered
    // episode when all are shown or there are no more; else asks whether to play all of
    // them or only those shown.
    static void playAll(StateScope& scope, QWidget* context, const QString& feedUrl);

private:
    void refreshOptions();

    StateScope& scope_;
    QString feedUrl_;
    QHBoxLayout* row_;
    Watch<EpisodesManager> episodes_;
    Watch<PodcastShortInfoManager> info_;
    QPointer<AudioTileOptionButton> options_;
    QStringList optionUrls_;
    bool optionsEnabled_ = false;
};
