/*
 * Lays out the row of actions of a podcast page and keeps them in step with the managers behind
 * them. The subscription, search and reorder buttons watch state themselves: a click asks the
 * manager for a change, and refresh then draws what the state says. The options button is given
 * its episodes when it is constructed, so the panel watches them for it and puts a new button in
 * its place when they change. Playing is a separate function that needs only a scope, a widget for
 * the dialog and the feed URL.
 */
#include "podcasts/view/podcast_page_control_panel.h"

#include "common/data/audio_page_type.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/avatar_play_button.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/icons/iconz.h"
#include "common/view/icons/themed_icon.h"
#include "common/view/option_menu/audio_tile_option_button.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"
#include "podcasts/view/podcast_mark_done_button.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTransform>

using namespace Qt::StringLiterals;

namespace {

const QString kPodcastPanelTag = u"PodcastPageControlPanel"_s;

// A set that hasn't loaded counts as not subscribed, which leaves the subscription button offering
// to add and the reorder button disabled.
bool podcastPanelSubscribed(const SubscribedPodcastsManager& m, const QString& feedUrl) {
    const auto* set = m.state().valueOrNull();
    return set && set->contains(feedUrl);
}

}  // namespace

// Passing false for done makes the shared base class clear progress where the mark-done button
// sets it.
PodcastReplayButton::PodcastReplayButton(StateScope& scope, QString feedUrl, QWidget* parent)
    : PodcastProgressButton(scope, std::move(feedUrl), false, parent) {
    setObjectName(u"podcastReplayButton"_s);
    setToolTip(AppLocalizations::of().replayAllEpisodes());
    ThemedIcon::bind(this, &Iconz::replay);
}

PodcastSubButton::PodcastSubButton(StateScope& scope, QString feedUrl, QWidget* parent)
    : QToolButton(parent), feedUrl_(std::move(feedUrl)) {
    setObjectName(u"podcastSubButton"_s);
    setCheckable(true);
    setEnabled(!feedUrl_.isEmpty());
    subscribed_ = scope.watch(subscribedPodcastsManagerProvider, [this] { refresh(); });
    // Comes after the watch is assigned, because refresh reads the set through it.
    refresh();
    connect(this, &QToolButton::clicked, this, [this] {
        // Qt has already flipped the checkable button when clicked arrives: for a feed not yet
        // subscribed it is checked here, and this sets it back until the set really contains the
        // feed.
        refresh();  // the check mark follows the set, not the click
        detachLogged(subscribed_->togglePodcastSubscription(feedUrl_), kPodcastPanelTag);
    });
}

void PodcastSubButton::refresh() {
    const bool on = podcastPanelSubscribed(*subscribed_, feedUrl_);
    const auto& l10n = AppLocalizations::of();
    setChecked(on);
    setToolTip(on ? l10n.removeFromCollection() : l10n.addToCollection());
    if (on) {
        ThemedIcon::bind(this, &Iconz::removeFromLibrary);
    } else {
        ThemedIcon::bind(this, &Iconz::addToLibrary,
                         [] { return BuildContextX::colorScheme().primary; });
    }
}

PodcastPageSearchButton::PodcastPageSearchButton(StateScope& scope, QString feedUrl,
                                                 QWidget* parent)
    : QToolButton(parent) {
    setObjectName(u"podcastPageSearchButton"_s);
    setCheckable(true);
    setToolTip(AppLocalizations::of().search());
    ThemedIcon::bind(this, &Iconz::search);
    setEnabled(!feedUrl.isEmpty());
    auto refresh = [this] {
        const auto* state = episodes_.state().valueOrNull();
        setChecked(state && state->showSearch);
    };
    episodes_ = scope.watch(episodesManagerProvider(feedUrl), refresh);
    refresh();
    connect(this, &QToolButton::clicked, this, [this, refresh] {
        episodes_->toggleShowSearch();
        // Replaces the flip Qt made on the click with the state's own flag; while no episodes
        // state is loaded the button ends up unchecked.
        refresh();
    });
}

PodcastReorderButton::PodcastReorderButton(StateScope& scope, QString feedUrl, QWidget* parent)
    : QToolButton(parent), feedUrl_(std::move(feedUrl)) {
    setObjectName(u"podcastReorderButton"_s);
    setToolTip(AppLocalizations::of().reorder());
    subscribed_ = scope.watch(subscribedPodcastsManagerProvider, [this] { refresh(); });
    episodes_ = scope.watch(episodesManagerProvider(feedUrl_), [this] { refresh(); });
    refresh();
    connect(this, &QToolButton::clicked, this, [this] {
        detachLogged(
            episodes_->reorder(ascending_ ? AudioSortOrder::descending : AudioSortOrder::ascending),
            kPodcastPanelTag);
    });
}

// Serves both watches, since the subscription decides whether the button is enabled and the
// episodes state decides its glyph.
void PodcastReorderButton::refresh() {
    setEnabled(podcastPanelSubscribed(*subscribed_, feedUrl_));
    const auto* state = episodes_.state().valueOrNull();
    const bool ascending = state && state->order == AudioSortOrder::ascending;
    ascending_ = ascending;
    const IconData glyph = ascending ? Iconz::ascending() : Iconz::descending();
    // A half turn together with a left-to-right mirror comes to a top-to-bottom flip: the point
    // (3, 2) goes to (-3, 2) and then to (3, -2).
    if (ascending && Iconz::ascending() == Iconz::descending()) {
        // One glyph for both orders: ascending shows it upside down and mirrored.
        setIcon(QIcon(
            Iconz::pixmap(glyph, 20, BuildContextX::colorScheme().onSurface, devicePixelRatioF())
                .transformed(QTransform().rotate(180).scale(-1, 1))));
    } else {
        ThemedIcon::bind(this, [glyph] { return glyph; });
    }
}

PodcastPageControlPanel::PodcastPageControlPanel(StateScope& scope, QString feedUrl,
                                                 QWidget* parent)
    : QWidget(parent), scope_(scope), feedUrl_(std::move(feedUrl)) {
    setObjectName(u"podcastPageControlPanel"_s);
    row_ = new QHBoxLayout(this);
    row_->setSpacing(5);
    // This stretch and the one at the end centre the buttons; refreshOptions relies on the last
    // item being a stretch.
    row_->addStretch();
    row_->addWidget(new PodcastReplayButton(scope, feedUrl_, this));
    row_->addWidget(new PodcastMarkDoneButton(scope, feedUrl_, this));
    row_->addWidget(new PodcastSubButton(scope, feedUrl_, this));
    auto* play = new AvatarPlayButton(
        scope, feedUrl_, AudioPageType::podcast,
        [self = QPointer(this)] {
            if (self) playAll(self->scope_, self, self->feedUrl_);
        },
        nullptr, this);
    play->setObjectName(u"podcastPagePlayButton"_s);
    row_->addWidget(play);
    row_->addWidget(new PodcastPageSearchButton(scope, feedUrl_, this));
    row_->addWidget(new PodcastReorderButton(scope, feedUrl_, this));
    row_->addStretch();
    episodes_ = scope.watch(episodesManagerProvider(feedUrl_), [this] { refreshOptions(); });
    info_ = scope.watch(podcastShortInfoManagerProvider(feedUrl_), [this] {
        // refreshOptions returns early while the URLs are unchanged. The extra entry makes that
        // comparison fail once, and the rebuild then overwrites it with the real list.
        optionUrls_.append(u"\n"_s);  // a new name: build the menu's button again
        refreshOptions();
    });
    // The first build reads both watches, so it follows their assignment.
    refreshOptions();
}

QList<QWidget*> PodcastPageControlPanel::controls() const {
    QList<QWidget*> out;
    // Stretches are layout items without a widget, so they are skipped and the result holds the
    // buttons from left to right.
    for (int i = 0; i < row_->count(); ++i)
        if (QWidget* w = row_->itemAt(i)->widget()) out.append(w);
    return out;
}

void PodcastPageControlPanel::refreshOptions() {
    const auto& state = episodes_.state();
    const EpisodesState* value = state.valueOrNull();
    const bool enabled = !state.isLoading() && !state.hasError();
    QStringList urls;
    if (value)
        for (const Audio& a : value->episodes) urls.append(a.url().value_or(QString()));
    // Compares the URLs in order, so a further page or a new sort order builds a new button, while
    // a change to other fields of the same episodes doesn't. Without a button yet, the build goes
    // ahead.
    if (options_ && urls == optionUrls_ && enabled == optionsEnabled_) return;
    optionUrls_ = urls;
    optionsEnabled_ = enabled;
    const auto* info = info_.state().valueOrNull();
    AudioTileOptionParams params;
    params.pageId = feedUrl_;
    params.audios = value ? value->episodes : QList<Audio>{};
    params.searchTerm = info && *info ? (*info)->name.value_or(QString()) : QString();
    params.allowRemove = false;
    params.enabled = enabled;
    auto* next = new AudioTileOptionButton(scope_, std::move(params), nullptr, this);
    next->setObjectName(u"podcastPageOptionButton"_s);
    if (options_) {
        // The old button's index is read while it is still in the row; the new one takes that
        // place and the old one, already hidden, moves along until it is deleted.
        const int at = row_->indexOf(options_);
        options_->hide();
        options_->deleteLater();
        row_->insertWidget(at, next);
    } else {
        // Goes in just before the closing stretch: two stretches and six buttons make a count of
        // 8, so the first options button lands at index 7.
        row_->insertWidget(row_->count() - 1, next);
    }
    options_ = next;
}

// When the queue already carries this feed's name the call only toggles between play and pause.
// Otherwise it plays the filtered episodes, asking first if only part of them is loaded: with 50
// of 200 loaded the dialog offers 50 or 200, with 50 of 50 it plays at once. An unloaded or empty
// list does nothing.
void PodcastPageControlPanel::playAll(StateScope& scope, QWidget* context, const QString& feedUrl) {
    if (scope.read(queueManagerProvider).state().name() == feedUrl) {
        detachLogged(scope.read(playPauseManagerProvider).playOrPause(), kPodcastPanelTag);
        return;
    }
    const EpisodesState* state = scope.read(episodesManagerProvider(feedUrl)).valueOrNull();
    if (!state || state->filteredEpisodes.isEmpty()) return;
    // Both lists are copied because the dialog's handlers run later, when the manager may hold a
    // different state; the choice then plays the same episodes that were counted on its label.
    const QList<Audio> all = state->filteredEpisodes;
    const QList<Audio> shown = state->episodes;
    auto play = [scope = &scope, feedUrl](QList<Audio> audios) {
        detachLogged(scope->read(currentAudioManagerProvider).play(std::move(audios), feedUrl),
                     kPodcastPanelTag);
    };
    // The size test also skips the dialog when hasMore is set but the loaded list is already as
    // long as the filtered one, as both choices would offer the same number.
    if (!state->hasMore || shown.size() >= all.size()) {
        play(all);
        return;
    }
    const auto& l10n = AppLocalizations::of();
    auto* only = new QPushButton(l10n.playOnlyLoadedEpisodes(QString::number(shown.size())));
    only->setObjectName(u"playOnlyLoadedEpisodes"_s);
    only->setProperty("outlined", true);
    QObject::connect(only, &QPushButton::clicked, only, [only, play, shown] {
        BuildContextX::pop(only);
        play(shown);
    });
    ConfirmationDialogOptions<bool> options;
    options.title = l10n.playAll() + u"?"_s;
    options.modalLevel = ModalLevel::success;
    options.headerIconData = Iconz::playFilled();
    options.showCancel = false;
    options.confirmLabel = l10n.playAllEpisodes(QString::number(all.size()));
    options.additionalActions = {only};
    options.onConfirm = [play, all] { play(all); };
    ConfirmationDialog<bool>::open(context, std::move(options));
}
