#include "podcasts/view/sliver_new_epispdes_list.h"

#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"

#include <QListView>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SliverNewEpispdesList::SliverNewEpispdesList(QMap<QString, QList<Audio>> updates, QWidget* parent)
    : QWidget(parent),
      episodes_(episodesOf(updates)),
      feedUrls_(updates.keys()),
      updates_(&StateScope::root().read(podcastUpdatesManagerProvider)) {
    setObjectName(u"newEpisodesList"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    list_ = new QListView(this);
    auto* model = new QStandardItemModel(list_);
    for (const Audio& episode : std::as_const(episodes_))
        model->appendRow(new QStandardItem(episode.title().value_or(AppLocalizations::of().unknown())));
    list_->setModel(model);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFrameShape(QFrame::NoFrame);
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (!index.isValid() || index.row() >= episodes_.size()) return;
        // One episode alone, under the list's name.
        detachLogged(StateScope::root().read(currentAudioManagerProvider)
                         .play({episodes_.at(index.row())}, pageId, 0),
                     u"SliverNewEpispdesList"_s);
    });
    column->addWidget(list_);
}

SliverNewEpispdesList::~SliverNewEpispdesList() {
    if (!updates_ || feedUrls_.isEmpty()) return;
    QPointer<PodcastUpdatesManager> updates = updates_;
    const QStringList feeds = feedUrls_;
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
