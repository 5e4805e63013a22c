#include "podcasts/view/podcast_mark_done_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/icons/themed_icon.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/view/podcast_icon_button_progress.h"

using namespace Qt::StringLiterals;

QList<Audio> PodcastMarkDoneButton::episodesToChange(const QString& feedUrl) {
    const auto& state = StateScope::root().read(episodesManagerProvider(feedUrl)).state();
    if (state.isLoading() || !state.valueOrNull()) return {};
    return state.valueOrNull()->filteredEpisodes;
}

PodcastMarkDoneButton::PodcastMarkDoneButton(QString feedUrl, QWidget* parent)
    : QToolButton(parent), feedUrl_(std::move(feedUrl)) {
    setObjectName(u"podcastMarkDoneButton"_s);
    setToolTip(AppLocalizations::of().markAllEpisodesAsDone());
    ThemedIcon::bind(this, &Iconz::markAllRead);
    busy_ = new PodcastIconButtonProgress(this);
    auto refresh = [this] {
        const bool toggling = progress_.state().isToggling;
        setEnabled(!toggling);
        busy_->setVisible(toggling);
    };
    progress_ = StateScope::root().watch(audioProgressManagerProvider, refresh);
    refresh();
    connect(this, &QToolButton::clicked, this, [this] {
        const QList<Audio> episodes = episodesToChange(feedUrl_);
        if (episodes.isEmpty()) return;
        detachLogged(progress_->toggleAudiosProgress(episodes, true), u"PodcastMarkDoneButton"_s);
    });
}

bool PodcastMarkDoneButton::showsBusyRing() const { return !busy_->isHidden(); }

void PodcastMarkDoneButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    busy_->setGeometry(rect());
}
