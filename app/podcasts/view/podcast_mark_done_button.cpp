/*
 * Puts a page-wide progress change behind a button. The base class collects the episodes at the
 * moment of the click, hands them to the progress manager and follows its toggling state; the
 * subclass fixes the direction and adds a name, tooltip and icon.
 */
#include "podcasts/view/podcast_mark_done_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/icons/themed_icon.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/view/podcast_icon_button_progress.h"

using namespace Qt::StringLiterals;

QList<Audio> PodcastProgressButton::episodesToChange(const QString& feedUrl) {
    const auto& state = StateScope::root().read(episodesManagerProvider(feedUrl)).state();
    // A loading state gives an empty list even if it holds a value, so a click doesn't change
    // episodes of a list that is being replaced.
    if (state.isLoading() || !state.valueOrNull()) return {};
    return state.valueOrNull()->filteredEpisodes;
}

PodcastProgressButton::PodcastProgressButton(QString feedUrl, bool done, QWidget* parent)
    : QToolButton(parent), feedUrl_(std::move(feedUrl)) {
    // Has to exist before the first refresh, which shows or hides it.
    busy_ = new PodcastIconButtonProgress(this);
    auto refresh = [this] {
        const bool toggling = progress_.state().isToggling;
        setEnabled(!toggling);
        busy_->setVisible(toggling);
    };
    progress_ = StateScope::root().watch(audioProgressManagerProvider, refresh);
    refresh();
    connect(this, &QToolButton::clicked, this, [this, done] {
        const QList<Audio> episodes = episodesToChange(feedUrl_);
        if (episodes.isEmpty()) return;
        detachLogged(progress_->toggleAudiosProgress(episodes, done), u"PodcastProgressButton"_s);
    });
}

// Asks isHidden because isVisible would also be false while a parent is hidden; this way the
// answer follows the toggling state alone.
bool PodcastProgressButton::showsBusyRing() const {
    return !busy_->isHidden();
}

void PodcastProgressButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    // The ring is in no layout, so it has to be given the button's size by hand.
    busy_->setGeometry(rect());
}

PodcastMarkDoneButton::PodcastMarkDoneButton(QString feedUrl, QWidget* parent)
    : PodcastProgressButton(std::move(feedUrl), true, parent) {
    setObjectName(u"podcastMarkDoneButton"_s);
    setToolTip(AppLocalizations::of().markAllEpisodesAsDone());
    ThemedIcon::bind(this, &Iconz::markAllRead);
}
