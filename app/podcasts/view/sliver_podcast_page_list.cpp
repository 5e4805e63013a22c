/*
 * Shows episodes as painted rows with no widgets of their own. tileAt() gathers one row's state,
 * PodcastAudioTile::layout() turns it into rectangles, and areaAt() and press() map a click back
 * onto them. Watched state that changes a look repaints a row or a part of it, while a change of
 * height goes through relayoutRows(). Download watches are taken late: tileAt() notes the missing
 * ones and syncDownloadWatches() takes them after the frame and drops those no longer needed.
 */
#include "podcasts/view/sliver_podcast_page_list.h"

#include "common/data/preference_keys.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/html_text.h"
#include "common/view/images/tile_image_loader.h"
#include "common/view/stream_provider/share_button.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/tiles/tile_list_view_setup.h"
#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/audio_progress_manager.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/duration_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/position_manager.h"
#include "player/manager/queue_manager.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/view/download_button.h"
#include "podcasts/view/episode_mark_down_button.h"
#include "podcasts/view/podcast_audio_tile_delegate.h"
#include "podcasts/view/podcast_episode_list_model.h"
#include "podcasts/view/podcast_episode_reset_progress_button.h"
#include "podcasts/view/podcast_page.h"
#include "podcasts/view/podcast_tile_play_button.h"
#include "podcasts/view/podcast_tile_progress.h"
#include "settings/manager/settings_manager.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kEpisodeListTag = u"SliverPodcastPageList"_s;

// A missing duration stays missing instead of becoming zero, so the progress calculation can tell
// the two apart.
std::optional<Duration> podcastEpisodeDuration(const Audio& episode) {
    if (!episode.durationMs()) return std::nullopt;
    return std::chrono::duration_cast<Duration>(
        std::chrono::milliseconds(qint64(*episode.durationMs())));
}

}  // namespace

SliverPodcastPageList::SliverPodcastPageList(StateScope& scope, QString pageId,
                                             std::optional<QList<Audio>> explicitList,
                                             bool showImages, QWidget* parent)
    : QListView(parent),
      pageId_(std::move(pageId)),
      explicit_(explicitList.has_value()),
      showImages_(showImages),
      scope_(&scope),
      model_(new PodcastEpisodeListModel(this)),
      images_(new TileImageLoader(scope.services(), this)) {
    delegate_ = new PodcastAudioTileDelegate(this, images_);
    setModel(model_);
    setItemDelegate(delegate_);
    TileListViewSetup::apply(*this, false);

    spinner_ = new QTimer(this);
    // A step of 0.033 every 40 ms makes a full turn in about 30 ticks, or 1.2 seconds; fmod keeps
    // the phase below 1.
    spinner_->setInterval(40);
    connect(spinner_, &QTimer::timeout, this, [this] {
        // Only the loading row turns, and only while it is in sight.
        spinnerPhase_ = std::fmod(spinnerPhase_ + 0.033, 1.0);
        delegate_->setSpinnerPhase(spinnerPhase_);
        if (model_->hasLoadingRow()) updateRow(model_->rowCount() - 1);
        // While progress is being toggled, the reset and mark-done areas are repainted on each
        // tick too. Rows that are fully closed are skipped, and for the others just the rectangle
        // around the two areas is updated.
        if (progress_.isActive() && progress_.state().isToggling) {
            const auto [first, last] = visibleRows();
            for (int row = std::max(0, first); row <= last; ++row) {
                const Audio* episode = model_->episodeAt(row);
                if (!episode || !episode->url() || model_->expansion(*episode->url()) <= 0)
                    continue;
                const auto parts = areasAt(row);
                updateRect(parts.reset | parts.markDone);
            }
        }
    });

    connect(images_, &TileImageLoader::imageReady, viewport(),
            [this](const QString&) { updateVisibleRows(); });
    if (auto* theme = scope.services().peek<ThemeController>())
        connect(theme, &ThemeController::themeChanged, viewport(),
                [this] { viewport()->update(); });

    current_ = scope.watch(currentAudioManagerProvider, [this] { onCurrentAudioChanged(); });
    // Stored before the episodes are applied below, because applyEpisodes() opens the current
    // episode's tile from it. It also gives onCurrentAudioChanged() a previous value to compare
    // with.
    currentAudio_ = current_.state();
    playing_ = scope.watch(playPauseManagerProvider, [this] {
        if (const int row = currentRow(); row >= 0) updateRect(areasAt(row).play);
    });
    position_ = scope.watch(positionManagerProvider, [this] { onPositionChanged(); });
    duration_ = scope.watch(durationManagerProvider, [this] { onPositionChanged(); });
    progress_ = scope.watch(audioProgressManagerProvider, [this] { onProgressChanged(); });
    verdel_ = scope.watch(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme),
                          [this] { relayoutRows(); });

    // An explicit list has no episodes manager behind it: episodes_ stays unset and hasMore is
    // false, so it gets no loading row and no further pages.
    if (explicit_) {
        applyEpisodes(*explicitList, false);
    } else {
        episodes_ = scope.watch(episodesManagerProvider(pageId_), [this] { onEpisodesChanged(); });
        onEpisodesChanged();
    }
}

SliverPodcastPageList::~SliverPodcastPageList() {
    // Stopping an animation before its end does not emit finished(), so the handler that removes
    // entries from animations_ does not change the map during this loop.
    for (QVariantAnimation* animation : std::as_const(animations_)) animation->stop();
}

void SliverPodcastPageList::setExplicitList(QList<Audio> episodes) {
    applyEpisodes(episodes, false);
}

int SliverPodcastPageList::episodeCount() const {
    return int(model_->episodes().size());
}

bool SliverPodcastPageList::hasLoadingRow() const {
    return model_->hasLoadingRow();
}

void SliverPodcastPageList::onEpisodesChanged() {
    const auto& state = episodes_.state();
    // A value wins over the loading flag, so a state that has both keeps its rows. Loading without
    // a value empties the list, and an error without a value leaves the present rows alone.
    if (const EpisodesState* value = state.valueOrNull()) {
        applyEpisodes(value->episodes, value->hasMore);
    } else if (state.isLoading()) {
        applyEpisodes({}, false);
    }
}

void SliverPodcastPageList::applyEpisodes(const QList<Audio>& episodes, bool hasMore) {
    if (model_->setEpisodes(episodes, hasMore)) {
        // Tiles of the current episode start open.
        if (currentAudio_ && currentAudio_->url() && model_->rowOf(*currentAudio_->url()) >= 0 &&
            !model_->isExpanded(*currentAudio_->url())) {
            model_->setExpanded(*currentAudio_->url(), true);
            // Set straight to 1.0 instead of through animateExpansion(), so that the relayout
            // below already uses the full height.
            model_->setExpansion(*currentAudio_->url(), 1.0);
        }
        relayoutRows();
    } else {
        // The same episodes: what they show may have changed (a saved position, a download).
        updateVisibleRows();
    }
    // The loading row may have come or gone, which decides whether the timer must run, and other
    // rows in sight may need other download watches.
    updateSpinner();
    scheduleDownloadSync();
}

// Builds a snapshot of everything a row shows, used for layout, hit testing and presses alike. A
// row without an episode gives a default tile. The call is const but may add to wantedDownloads_.
PodcastAudioTile SliverPodcastPageList::tileAt(int row) const {
    PodcastAudioTile tile;
    const Audio* episode = model_->episodeAt(row);
    if (!episode) return tile;
    tile.episode = *episode;
    tile.isCurrent = isCurrent(*episode);
    tile.isPlaying = playing_.state();
    const QString url = episode->url().value_or(QString());
    tile.expanded = model_->isExpanded(url);
    tile.expansion = model_->expansion(url);
    tile.showImage = showImages_;
    tile.useVerdelTheme = verdel_.state().value_or(false);
    const AudioProgressState& progress = progress_.state();
    if (progress.lastPositions.contains(url))
        tile.storedPosition = progress.lastPositions.value(url);
    tile.isToggling = progress.isToggling;
    // The current episode takes its progress from the live player; the others combine their stored
    // position with the duration given in the episode itself.
    tile.progress =
        tile.isCurrent
            ? PodcastTileProgress::value(position_.state(), duration_.state())
            : PodcastTileProgress::value(tile.storedPosition, podcastEpisodeDuration(*episode));
    auto it = downloads_.find(url);
    const AsyncValue<PodcastDownload>* download =
        it != downloads_.end() ? &it->second.state() : nullptr;
    // A tile can be built in the middle of painting, so a missing watch is just noted here by url.
    // Until syncDownloadWatches() takes it, the tile shows the look that DownloadButton gives for
    // a null download.
    if (!download && !url.isEmpty()) wantedDownloads_.insert(url, *episode);
    tile.download = DownloadButton::stateOf(download);
    tile.downloadRing = DownloadButton::ringValue(download);
    return tile;
}

PodcastAudioTile::Areas SliverPodcastPageList::areasAt(int row) const {
    const QRect rect = visualRect(model_->index(row, 0));
    return PodcastAudioTile::layout(rect, tileAt(row), layoutDirection());
}

// The first match wins, so the order matters: play, image and arrow are tested before the header,
// which would otherwise take a click where they overlap it. In the body a point must also lie
// within bodyReach, so a button's rectangle outside that reach does not respond.
SliverPodcastPageList::Area SliverPodcastPageList::areaAt(int row, const QPoint& pos) const {
    if (row < 0 || !model_->episodeAt(row)) return Area::none;
    const PodcastAudioTile tile = tileAt(row);
    const auto p =
        PodcastAudioTile::layout(visualRect(model_->index(row, 0)), tile, layoutDirection());
    if (p.play.contains(pos)) return Area::play;
    if (!p.image.isEmpty() && p.image.contains(pos)) return Area::image;
    if (p.arrow.contains(pos)) return Area::arrow;
    if (p.header.contains(pos)) return Area::header;
    if (p.body.height() <= 0 || !p.bodyReach.contains(pos)) return Area::none;
    for (const auto& [rect, area] :
         {std::pair{p.description, Area::description}, std::pair{p.download, Area::download},
          std::pair{p.share, Area::share}, std::pair{p.insert, Area::insert},
          std::pair{p.reset, Area::reset}, std::pair{p.markDone, Area::markDone}}) {
        if (rect.contains(pos)) return area;
    }
    return Area::none;
}

// Tells the state the row is heading for, not how far it is open: it is already true when the
// opening animation starts.
bool SliverPodcastPageList::isExpanded(int row) const {
    const Audio* episode = model_->episodeAt(row);
    return episode && episode->url() && model_->isExpanded(*episode->url());
}

void SliverPodcastPageList::toggleExpanded(int row) {
    const Audio* episode = model_->episodeAt(row);
    if (!episode || !episode->url()) return;
    animateExpansion(*episode->url(), !model_->isExpanded(*episode->url()));
}

void SliverPodcastPageList::animateExpansion(const QString& url, bool expanded) {
    // Nothing to do when the row is already in the wanted state and at rest. With an animation
    // under way the call goes on and aims it at the wanted end.
    if (model_->isExpanded(url) == expanded && !animations_.contains(url)) return;
    model_->setExpanded(url, expanded);
    QVariantAnimation* animation = animations_.value(url);
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(PodcastAudioTile::expansionMs);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, url](const QVariant& v) {
            model_->setExpansion(url, v.toDouble());
            relayoutRows();
        });
        connect(animation, &QVariantAnimation::finished, this, [this, url] {
            // Taken out of the map first, so the next toggle makes a new animation. It is still
            // emitting its signal here, hence deleteLater() and not delete.
            if (QVariantAnimation* done = animations_.take(url)) done->deleteLater();
        });
        animations_.insert(url, animation);
    }
    // A reversal starts from where the row stands: closing a row that is 0.6 open runs from 0.6 to
    // 0 over the full expansionMs. Stopping midway does not emit finished(), so the animation
    // stays in the map and can be started again.
    animation->stop();
    animation->setStartValue(model_->expansion(url));
    animation->setEndValue(expanded ? 1.0 : 0.0);
    animation->start();
}

// Needed whenever row heights change. The item layout is delayed, so several calls in one pass
// cost one layout, and updateGeometry() makes a surrounding layout ask for sizeHint() again.
void SliverPodcastPageList::relayoutRows() {
    scheduleDelayedItemsLayout();
    updateGeometry();
    viewport()->update();
}

void SliverPodcastPageList::press(int row, Area area) {
    const Audio* found = model_->episodeAt(row);
    if (!found) return;
    // Copied because an action may change the model's episodes, after which the pointer could no
    // longer be relied on. The tile is likewise taken before the action runs.
    const Audio episode = *found;
    const PodcastAudioTile tile = tileAt(row);
    StateScope& scope = *scope_;
    switch (area) {
        case Area::play:
            // The callback may outlive this list, so it holds a QPointer and its own copy of the
            // episode.
            PodcastTilePlayButton::press(scope, episode, tile.isCurrent,
                                         [self = QPointer(this), episode] {
                                             if (self) self->playAlone(episode);
                                         });
            break;
        case Area::image:
            if (const auto& feed = episode.feedUrl()) PodcastPage::open(scope, *feed);
            break;
        case Area::header:
        case Area::arrow:
            toggleExpanded(row);
            break;
        case Area::description:
            openDescription(episode);
            break;
        case Area::download: {
            const QString url = episode.url().value_or(QString());
            if (url.isEmpty()) break;
            // A click can come before syncDownloadWatches() has taken this row's watch, and the
            // press needs the manager, so the watch is taken here. Episodes without a url were
            // left out above, as downloads_ is keyed by url.
            if (!downloads_.contains(url)) {
                downloads_[url] = scope.watch(podcastEpisodeDownloadManagerProvider(episode),
                                              [this, url] { updateRow(model_->rowOf(url)); });
            }
            const QString feed = episode.feedUrl().value_or(QString());
            // A coroutine does not keep the captures of its lambda alive, so scope and feed are
            // read before the co_await and not after it.
            std::function<QCoro::Task<void>()> onSubscribe = [scope = &scope,
                                                              feed]() -> QCoro::Task<void> {
                auto toggling =
                    scope->read(subscribedPodcastsManagerProvider).togglePodcastSubscription(feed);
                co_await std::move(toggling);
            };
            detachLogged(DownloadButton::press(scope, &downloads_[url].manager(), episode,
                                               std::move(onSubscribe)),
                         kEpisodeListTag);
            break;
        }
        case Area::share: {
            // The button is created hidden just to run its click action for this episode.
            // deleteLater() keeps it alive until control is back in the event loop.
            auto* share = new ShareButton(true, episode, viewport());
            share->hide();
            share->click();
            share->deleteLater();
            break;
        }
        case Area::insert:
            insertIntoQueue(episode);
            break;
        case Area::reset:
            // A painted button cannot be disabled as a widget can, so the enabled rule is checked
            // at the press, here and for mark-done.
            if (PodcastEpisodeResetProgressButton::isEnabled(episode, tile.isToggling))
                PodcastEpisodeResetProgressButton::press(scope, episode);
            break;
        case Area::markDone:
            if (EpisodeMarkDownButton::look(episode, tile.storedPosition, tile.isCurrent,
                                            tile.isToggling)
                    .enabled)
                EpisodeMarkDownButton::press(scope, episode);
            break;
        case Area::none:
            break;
    }
}

// Replaces playback with a queue of one, named by pageId_, so the other rows of the list are not
// queued behind the episode.
void SliverPodcastPageList::playAlone(const Audio& episode) {
    detachLogged(scope_->read(currentAudioManagerProvider).play({episode}, pageId_, 0),
                 kEpisodeListTag);
}

void SliverPodcastPageList::insertIntoQueue(const Audio& episode) {
    detachLogged(scope_->read(queueManagerProvider).insertIntoQueue({episode}), kEpisodeListTag);
    BuildContextX::toast(
        this, AppLocalizations::of().insertedIntoQueue(PodcastAudioTile::insertToastText(episode)));
}

void SliverPodcastPageList::openDescription(const Audio& episode) {
    auto* view = new QWidget;
    view->setObjectName(u"podcastEpisodeDescriptionDialog"_s);
    auto* column = new QVBoxLayout(view);
    const bool verdel = verdel_.state().value_or(false);
    column->setContentsMargins(20, verdel ? 0 : 20, 20, 20);
    auto* title = new QLabel(episode.title().value_or(QString()), view);
    // Plain text keeps a title containing tags or "<" from being read as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* text = new HtmlText(episode.episodeDescription().value_or(QString()), {}, false,
                              HtmlText::Align::start, view);
    text->setFixedWidth(400);
    column->addWidget(text);
    // Adapts the dialog's task, whose result is not used, to the Task<void> that is detached here.
    // The task is passed as a parameter, which the coroutine keeps in its own frame, and the
    // lambda captures nothing that could go away.
    detachLogged(
        [](QCoro::Task<std::optional<std::any>> shown) -> QCoro::Task<void> {
            co_await std::move(shown);
        }(BuildContextX::dialog(this, view)),
        kEpisodeListTag);
}

QString SliverPodcastPageList::tooltipAt(int row, Area area) const {
    const Audio* episode = model_->episodeAt(row);
    if (!episode) return {};
    const auto& l10n = AppLocalizations::of();
    const PodcastAudioTile tile = tileAt(row);
    switch (area) {
        case Area::play:
            return PodcastTilePlayButton::label(tile.isCurrent, tile.isPlaying);
        case Area::download:
            // Just a finished download offers removal; the other states share the download text.
            return tile.download == DownloadButton::State::downloaded ? l10n.removeDownloadEpisode()
                                                                      : l10n.downloadEpisode();
        case Area::share:
            return l10n.share();
        case Area::insert:
            return l10n.insertIntoQueue();
        case Area::reset:
            return l10n.replayEpisode();
        case Area::markDone:
            return EpisodeMarkDownButton::look(*episode, tile.storedPosition, tile.isCurrent,
                                               tile.isToggling)
                .tooltip;
        // The remaining areas have no hint. The empty text makes viewportEvent() hide a tooltip
        // left from another area.
        default:
            return {};
    }
}

QStringList SliverPodcastPageList::watchedDownloads() const {
    QStringList urls;
    for (const auto& [url, watch] : downloads_) urls.append(url);
    return urls;
}

// Asks for the next page shortly before the end: with 20 episodes, painting row 16 or a later one
// triggers it, and with four or fewer any row does. loadMoreScheduled_ keeps the several rows of
// one frame from each posting a request.
void SliverPodcastPageList::rowPainted(int row) const {
    ++paintedRows_;
    const int items = int(model_->episodes().size());
    if (!model_->hasLoadingRow() || row < items - 4 || loadMoreScheduled_ || explicit_) return;
    loadMoreScheduled_ = true;
    // After the frame: the next page changes the rows being painted.
    QTimer::singleShot(0, const_cast<SliverPodcastPageList*>(this), [self = QPointer(this)] {
        if (!self) return;
        auto* list = const_cast<SliverPodcastPageList*>(self.data());
        list->loadMoreScheduled_ = false;
        if (list->episodes_.isActive()) list->episodes_->loadMore();
    });
}

void SliverPodcastPageList::scheduleDownloadSync() const {
    // Scrolling, resizing and painting may all ask in one pass; the flag folds these requests into
    // one sync.
    if (downloadSyncScheduled_) return;
    downloadSyncScheduled_ = true;
    QTimer::singleShot(0, const_cast<SliverPodcastPageList*>(this), [self = QPointer(this)] {
        if (self) const_cast<SliverPodcastPageList*>(self.data())->syncDownloadWatches();
    });
}

// Collects the urls in sight, drops the watches that are no longer needed and then takes the
// wanted ones. The flag is cleared first, so a request made during the sync posts another.
void SliverPodcastPageList::syncDownloadWatches() {
    downloadSyncScheduled_ = false;
    const auto [first, last] = visibleRows();
    QSet<QString> seen;
    // With no rows in sight visibleRows() gives {-1, -1}, the loop does not run and seen stays
    // empty. The watches then go too, except those of running downloads still listed.
    for (int row = std::max(0, first); row >= 0 && row <= last; ++row) {
        if (const Audio* episode = model_->episodeAt(row); episode && episode->url())
            seen.insert(*episode->url());
    }
    // A running download stays watched while its episode is in the list.
    for (auto it = downloads_.begin(); it != downloads_.end();) {
        const bool running = it->second->isRunning();
        const bool listed = model_->rowOf(it->first) >= 0;
        if (seen.contains(it->first) || (running && listed)) {
            ++it;
        } else {
            it = downloads_.erase(it);
        }
    }
    // Takes the whole set and leaves an empty one. Wishes of rows that have scrolled away are
    // forgotten, and tileAt() notes them again when such a row is next built.
    const QHash<QString, Audio> wanted = std::exchange(wantedDownloads_, {});
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const QString url = it.key();
        if (!seen.contains(url) || downloads_.contains(url)) continue;
        downloads_[url] =
            scope_->watch(podcastEpisodeDownloadManagerProvider(it.value()), [this, url] {
                // Besides the repaint, a change asks for another sync: a download that has stopped
                // running while out of sight no longer needs its watch.
                updateRow(model_->rowOf(url));
                scheduleDownloadSync();
            });
        // The row was last painted without this download's state, so it is painted again now that
        // the state is known.
        updateRow(model_->rowOf(url));
    }
}

void SliverPodcastPageList::onCurrentAudioChanged() {
    const std::optional<Audio> before = currentAudio_;
    currentAudio_ = current_.state();
    const QString oldUrl = before && before->url() ? *before->url() : QString();
    const QString newUrl =
        currentAudio_ && currentAudio_->url() ? *currentAudio_->url() : QString();
    // currentAudio_ has been replaced by now, but with the same url no row opens or closes and
    // nothing is repainted. Two episodes without a url count as equal here.
    if (oldUrl == newUrl) return;
    // The current episode's tile opens, the one before closes.
    if (!oldUrl.isEmpty() && model_->rowOf(oldUrl) >= 0) animateExpansion(oldUrl, false);
    if (!newUrl.isEmpty() && model_->rowOf(newUrl) >= 0) animateExpansion(newUrl, true);
    // Repainted even when animateExpansion() had nothing to do, for instance when the new
    // episode's row was already open, since the current look changes as well. updateRow() ignores
    // a negative row.
    updateRow(model_->rowOf(oldUrl));
    updateRow(model_->rowOf(newUrl));
}

void SliverPodcastPageList::onPositionChanged() {
    const int row = currentRow();
    if (row < 0) return;
    // Position and duration changes touch just the play area of one row, which keeps frequent
    // position updates cheap.
    updateRect(areasAt(row).play);
}

void SliverPodcastPageList::onProgressChanged() {
    updateSpinner();
    updateVisibleRows();
}

void SliverPodcastPageList::updateSpinner() {
    const bool turning =
        model_->hasLoadingRow() || (progress_.isActive() && progress_.state().isToggling);
    // Starting a running QTimer begins its interval anew, so frequent progress changes could hold
    // the spinner still without this check.
    if (turning && !spinner_->isActive()) {
        spinner_->start();
    } else if (!turning && spinner_->isActive()) {
        spinner_->stop();
    }
}

int SliverPodcastPageList::currentRow() const {
    if (!currentAudio_ || !currentAudio_->url()) return -1;
    return model_->rowOf(*currentAudio_->url());
}

bool SliverPodcastPageList::isCurrent(const Audio& episode) const {
    // Uses the equality of Audio, while currentRow() finds the row by url.
    return currentAudio_ && *currentAudio_ == episode;
}

void SliverPodcastPageList::updateRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    updateRect(visualRect(model_->index(row, 0)));
}

void SliverPodcastPageList::updateRect(const QRect& rect) {
    // Clipped to the viewport, so rows out of sight cause no repaint and are not recorded.
    const QRect seen = rect & viewport()->rect();
    if (seen.isEmpty()) return;
    if (recordRepaints_) repainted_.append(seen);
    viewport()->update(seen);
}

void SliverPodcastPageList::updateVisibleRows() {
    const auto [first, last] = visibleRows();
    // The test of first stops the {-1, -1} result of visibleRows() from being treated as row 0.
    for (int row = std::max(0, first); first >= 0 && row <= last; ++row) updateRow(row);
}

std::pair<int, int> SliverPodcastPageList::visibleRows() const {
    // Also inside a page's scroll area, where the viewport is taller than what is seen.
    const QRect seen = viewport()->visibleRegion().boundingRect();
    if (seen.isEmpty() || model_->rowCount() == 0) return {-1, -1};
    const int x = seen.center().x();
    const int first = indexAt(QPoint(x, seen.top())).row();
    const int last = indexAt(QPoint(x, seen.bottom())).row();
    // Both ends are inclusive. A point that hits no row widens the range instead of emptying it:
    // with three rows in a tall viewport the bottom edge lies below them, so last becomes 2.
    return {first < 0 ? 0 : first, last < 0 ? model_->rowCount() - 1 : last};
}

// The height is worked out from the counts, without asking for each row's size. If a closed row
// were 70 high and opening added 101, ten episodes with an expansion sum of 1.5 would need 700 +
// int(151.5 + 0.5) = 852, plus the loading row if there is one.
QSize SliverPodcastPageList::viewportSizeHint() const {
    const int closed = PodcastAudioTile::rowHeight(0);
    const int open = PodcastAudioTile::rowHeight(1) - closed;
    const int height = closed * int(model_->episodes().size()) +
                       int(open * model_->expansionSum() + 0.5) +
                       (model_->hasLoadingRow() ? PodcastAudioTileDelegate::loadingRowHeight : 0);
    return {0, height};
}

QSize SliverPodcastPageList::sizeHint() const {
    // Without a scroll bar of its own the list asks for the height of all its rows, so that the
    // page around it can do the scrolling.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return viewportSizeHint();
    return QListView::sizeHint();
}

void SliverPodcastPageList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    scheduleDownloadSync();
}

void SliverPodcastPageList::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // Scrolling brings other rows into sight, so the set of watched downloads has to follow.
    scheduleDownloadSync();
}

// Remembers the row for the release and does not call the base class, so the view's own selection
// and dragging do not start. Other buttons store -1, which no release can match.
void SliverPodcastPageList::mousePressEvent(QMouseEvent* event) {
    pressedRow_ =
        event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
    event->accept();
}

void SliverPodcastPageList::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release. The first release has reset pressedRow_ to
    // -1 and this handler does not set it, so the second release does nothing and a double click
    // on a header toggles it once.
    event->accept();
}

void SliverPodcastPageList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = indexAt(pos).row();
    // Press and release must be on the same row, while the area that acts is the one under the
    // release point. pressedRow_ is reset before any action runs.
    const bool same = row >= 0 && row == pressedRow_;
    pressedRow_ = -1;
    event->accept();
    if (!same || event->button() != Qt::LeftButton) return;
    press(row, areaAt(row, pos));
}

bool SliverPodcastPageList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = indexAt(help->pos()).row();
        const QString text = row >= 0 ? tooltipAt(row, areaAt(row, help->pos())) : QString();
        if (!text.isEmpty()) {
            QToolTip::showText(help->globalPos(), text, viewport());
        } else {
            QToolTip::hideText();
        }
        // Handled in full here, so the view does not go on to look for a tooltip through the
        // delegate.
        return true;
    }
    if (event->type() == QEvent::Paint) {
        // Watches wanted by the rows just painted are taken after the frame.
        const bool result = QListView::viewportEvent(event);
        if (!wantedDownloads_.isEmpty()) scheduleDownloadSync();
        return result;
    }
    return QListView::viewportEvent(event);
}
