#pragma once

#include "platform/state/watch.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"

#include <QPointer>
#include <QWidget>

#include <QLineEdit>
#include <QToolButton>

class StateScope;

// The search over a podcast's episodes, shown only while the episode list's `showSearch` is
// on: a 300 wide field holding the current query, with the filter ("Title: " or
// "Description: ") in front, which switches it, and a button at its end that hides it.
// Plain form: 20 above. Pinned form: a 56 high bar with a 10 high strip, then 10 below.
class PodcastPageSearchField : public QWidget {
    Q_OBJECT
public:
    PodcastPageSearchField(StateScope& scope, QString feedUrl, bool pinned,
                           QWidget* parent = nullptr);

    // The field while shown, else null.
    QLineEdit* field() const { return field_; }
    QToolButton* filterButton() const { return filter_; }

private:
    void refresh();

    QString feedUrl_;
    bool pinned_;
    Watch<EpisodesManager> episodes_;
    QWidget* content_ = nullptr;
    QPointer<QLineEdit> field_;
    QPointer<QToolButton> filter_;
};
