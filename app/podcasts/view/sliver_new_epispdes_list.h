#pragma once

#include "common/data/audio.h"
#include "podcasts/manager/podcast_updates_manager.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class SliverPodcastPageList;
class StateScope;

// The new episodes of every podcast with an update mark, feed after feed, each with its
// picture, under the page id and queue name "newPodcastEpisodes"; not paged. When the list
// leaves the page (the filter goes off, the user goes elsewhere or the content changes) the
// update marks of all its podcasts are cleared.
class SliverNewEpispdesList : public QWidget {
    Q_OBJECT
public:
    static inline const QString pageId = QStringLiteral("newPodcastEpisodes");

    SliverNewEpispdesList(StateScope& scope, QMap<QString, QList<Audio>> updates,
                          QWidget* parent = nullptr);
    ~SliverNewEpispdesList() override;

    // All new episodes, feed after feed in the map's order.
    static QList<Audio> episodesOf(const QMap<QString, QList<Audio>>& updates);
    const QList<Audio>& episodes() const { return episodes_; }
    const QStringList& feedUrls() const { return feedUrls_; }
    SliverPodcastPageList* listView() const { return list_; }

private:
    QList<Audio> episodes_;
    QStringList feedUrls_;
    QPointer<PodcastUpdatesManager> updates_;
    SliverPodcastPageList* list_ = nullptr;
};
