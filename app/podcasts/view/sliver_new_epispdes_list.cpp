/*
 * Shows the given episodes in one SliverPodcastPageList and, on destruction, asks the updates
 * manager to remove the marks of their feeds. The feeds are copied from the map's keys at
 * construction, so the removal names just those, whatever the manager holds by then.
 */
#include "podcasts/view/sliver_new_epispdes_list.h"

#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "podcasts/view/sliver_podcast_page_list.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SliverNewEpispdesList::SliverNewEpispdesList(StateScope& scope, QMap<QString, QList<Audio>> updates,
                                             QWidget* parent)
    : QWidget(parent),
      episodes_(episodesOf(updates)),
      feedUrls_(updates.keys()),
      updates_(&scope.read(podcastUpdatesManagerProvider)) {
    setObjectName(u"newEpisodesList"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Not paged; each row shows its episode's picture, which opens the episode's podcast.
    list_ = new SliverPodcastPageList(scope, pageId, episodes_, true, this);
    column->addWidget(list_);
}

SliverNewEpispdesList::~SliverNewEpispdesList() {
    if (!updates_ || feedUrls_.isEmpty()) return;
    QPointer<PodcastUpdatesManager> updates = updates_;
    const QStringList feeds = feedUrls_;
    // The removal runs from the event loop after this object is gone, so the lambda holds copies
    // and not `this`. With the manager as context, the call is dropped if the manager dies first.
    QTimer::singleShot(0, updates, [updates, feeds] {
        if (!updates) return;
        PodcastUpdateCapsule capsule;
        capsule.type = PodcastUpdateType::remove;
        capsule.feedUrls = feeds;
        detachLogged(updates->run(std::move(capsule)), u"SliverNewEpispdesList"_s);
    });
}

QList<Audio> SliverNewEpispdesList::episodesOf(const QMap<QString, QList<Audio>>& updates) {
    QList<Audio> all;
    for (const QList<Audio>& episodes : updates) all << episodes;
    return all;
}
