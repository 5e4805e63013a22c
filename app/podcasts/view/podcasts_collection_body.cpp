/*
 * Keeps the podcast collection's body in step with five watched managers. A change queues one
 * rebuild, which gathers the states into an input, lets PodcastCollectionRules choose the kind of
 * content, and compares both with what is shown. From that it updates the body in place, swaps
 * only the chips' panel, or builds a new body. The update check and the opening of the search page
 * are static, so they work from the scope they are given and need no instance.
 */
#include "podcasts/view/podcasts_collection_body.h"

#include "common/data/audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/controls/error_body.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/controls/overscroll_pull_down.h"
#include "common/view/controls/progress.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/frame/default_page_body.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/clear_in_memory_image_cache.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/podcast_clean_manager.h"
#include "podcasts/view/podcast_collection_control_panel.h"
#include "podcasts/view/podcast_collection_grid.h"
#include "podcasts/view/sliver_new_epispdes_list.h"
#include "settings/manager/settings_scroll_index.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCollectionBodyTag = u"PodcastsCollectionBody"_s;
// The settings page's podcast section.
constexpr int kPodcastSettingsSection = 1;

// The error is tested first, so a failed state gives an empty list whatever value it holds. A
// state without a value gives an empty list too.
template <typename T>
QStringList collectionIds(const AsyncValue<T>& state) {
    if (state.hasError()) return {};
    if (const T* value = state.valueOrNull()) return value->values();
    return {};
}

// The weak pointer lets the check be confirmed after the manager is gone: nothing runs then, and
// the result is still true.
QCoro::Task<bool> runCollectionUpdateCheck(QPointer<PodcastUpdatesManager> manager) {
    if (manager) {
        auto running = manager->run(PodcastUpdateCapsule());
        co_await std::move(running);
    }
    co_return true;
}

// Drops the result, for the path that skips the dialog and has no use for it.
QCoro::Task<void> startCollectionUpdateCheck(QPointer<PodcastUpdatesManager> manager) {
    auto running = runCollectionUpdateCheck(std::move(manager));
    co_await std::move(running);
}

}  // namespace

PodcastsCollectionBody::PodcastsCollectionBody(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"podcastsCollectionBody"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The five watches share a callback that only queues, while the constructor ends with a direct
    // rebuild() so that the widget has its content from the start.
    auto again = [this] { scheduleRebuild(); };
    updates_ = scope.watch(podcastUpdatesManagerProvider, again);
    subscribed_ = scope.watch(subscribedPodcastsManagerProvider, again);
    updatesOnly_ = scope.watch(podcastUpdatesOnlyManagerProvider, again);
    downloadsOnly_ = scope.watch(podcastDownloadsOnlyManagerProvider, again);
    // Watched afresh each time the collection opens: the downloads are read again.
    feedsWithDownloads_ = scope.watch(podcastFeedsWithDownloadsManagerProvider, again);
    rebuild();
}

PodcastsCollectionBody::~PodcastsCollectionBody() = default;

PodcastCollectionControlPanel* PodcastsCollectionBody::controlPanel() const {
    return panel_;
}

QLabel* PodcastsCollectionBody::progressLabel() const {
    return progressLabel_;
}

// The cast gives null while another kind of content is shown; rebuild() relies on this before it
// sets cells.
PodcastCollectionGrid* PodcastsCollectionBody::grid() const {
    return qobject_cast<PodcastCollectionGrid*>(contentView_.data());
}

SliverNewEpispdesList* PodcastsCollectionBody::newEpisodesList() const {
    return qobject_cast<SliverNewEpispdesList*>(contentView_.data());
}

QWidget* PodcastsCollectionBody::filterBar() const {
    return body_ ? body_->filterBar() : nullptr;
}

void PodcastsCollectionBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, but this work is done once per
    // instance. The flag is set before the timer fires, so a second early show queues nothing
    // more.
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    // The zero timer lets the show event finish first, and with `this` as its context it does not
    // fire after the widget is destroyed.
    QTimer::singleShot(0, this, [this] {
        clearInMemoryImageCache(scope_.services());
        // The manager is passed as a parameter, not captured: the coroutine keeps its parameters,
        // while a capture would be gone with the temporary lambda after the first suspension.
        detachLogged(
            [](QPointer<PodcastCleanManager> clean) -> QCoro::Task<void> {
                if (!clean) co_return;
                auto cleaning = clean->clean(false);
                co_await std::move(cleaning);
            }(&scope_.read(podcastCleanManagerProvider)),
            kCollectionBodyTag);
    });
}

PodcastCollectionInput PodcastsCollectionBody::input() const {
    PodcastCollectionInput in;
    // The failure needs its own flag, because collectionIds() gives the same empty list for an
    // error as for no subscriptions.
    in.subscribedFailed = subscribed_.state().hasError();
    in.subscribed = collectionIds(subscribed_.state());
    in.feedsWithDownloads = collectionIds(feedsWithDownloads_.state());
    in.updatesOnly = updatesOnly_.state();
    in.downloadsOnly = downloadsOnly_.state();
    const PodcastUpdatesState& updates = updates_.state();
    in.updateRunning = updates.isRunning;
    in.updates = updates.updates;
    return in;
}

void PodcastsCollectionBody::scheduleRebuild() {
    // Changes come in bursts, and from the chips' own click handlers: one rebuild, later.
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change arriving during it queues another one and
        // is not lost.
        rebuildQueued_ = false;
        rebuild();
    });
}

// There are three outcomes: with the same kind of content and the same chips the body stays, with
// only the chips changed the panel is replaced, and otherwise a new body is built. Toggling a chip
// while the grid stays, for example, sets new cells, finds `panelSame` false and replaces just the
// panel.
void PodcastsCollectionBody::rebuild() {
    const PodcastCollectionInput in = input();
    const PodcastCollectionContent content = PodcastCollectionRules::content(in);
    const double progress = updates_.state().progress;
    if (body_ && shownInput_ && content == content_) {
        const PodcastCollectionInput& was = *shownInput_;
        const bool panelSame = was.updatesOnly == in.updatesOnly &&
                               was.downloadsOnly == in.downloadsOnly &&
                               was.updateRunning == in.updateRunning;
        bool keep = false;
        switch (content) {
            case PodcastCollectionContent::grid:
                if (auto* shown = grid()) {
                    // Setting the cells on the shown grid avoids a new body when only the
                    // subscriptions or filters change.
                    shown->setCells(PodcastCollectionRules::cells(in));
                    keep = true;
                }
                break;
            case PodcastCollectionContent::progress:
                keep = progress_ && progressLabel_;
                if (keep) {
                    // The ring and its text move in place, so a running check does not rebuild the
                    // page at each step of its progress.
                    progress_->setValue(progress);
                    progressLabel_->setText(AppLocalizations::of().checkingForUpdatesPleaseWait(
                        PodcastCollectionRules::percent(progress)));
                }
                break;
            case PodcastCollectionContent::newEpisodes:
                // The list is built from the updates alone, so it can stay as long as they are
                // equal.
                keep = was.updates == in.updates;
                break;
            case PodcastCollectionContent::error:
                // The same failure: its body stays (it logs the error each time it is built).
                keep = subscribed_.state().error() == shownError_;
                break;
            case PodcastCollectionContent::empty:
                // Nothing in the empty message depends on the input.
                keep = true;
                break;
        }
        if (keep && panelSame) {
            shownInput_ = in;
            return;
        }
        if (keep) {
            // Only the chips changed.
            QWidget* slot = panel_ ? panel_->parentWidget() : nullptr;
            // The slot is the plain widget around the panel. If the panel is gone there is no
            // slot, and the code falls through to a full build.
            if (slot) {
                // Deleting at once relies on scheduleRebuild(): called straight from a chip's
                // click, this would destroy the chip inside its own handler.
                delete panel_.data();
                panel_ = new PodcastCollectionControlPanel(
                    scope_, in.updatesOnly, in.downloadsOnly, in.updateRunning,
                    [this] { startUpdateCheck(scope_, this); }, slot);
                slot->layout()->addWidget(panel_);
                // Without this the next change would be compared with the old chips and replace
                // the panel again.
                shownInput_ = in;
                return;
            }
        }
    }

    if (body_) {
        column_->removeWidget(body_);
        // The old body lives until the event loop deletes it, so it is hidden to keep it from
        // showing beside the new one.
        body_->hide();
        body_->deleteLater();
    }
    content_ = content;
    shownInput_ = in;
    shownError_ = subscribed_.state().error();
    // createContent() sets these two for the progress content only. Left alone, they would still
    // point into the old body until it is deleted.
    progress_ = nullptr;
    progressLabel_ = nullptr;

    auto* slot = new QWidget;
    auto* slotRow = new QHBoxLayout(slot);
    slotRow->setContentsMargins(0, 0, 0, 0);
    panel_ = new PodcastCollectionControlPanel(
        scope_, in.updatesOnly, in.downloadsOnly, in.updateRunning,
        [this] { startUpdateCheck(scope_, this); }, slot);
    slotRow->addWidget(panel_);
    contentView_ = createContent(in);
    body_ = new DefaultPageBody(slot, contentView_, createSettingsButton(), this);
    column_->addWidget(body_, 1);
    // This has to follow the creation of `body_`, whose scroll areas it looks up. New content
    // needs new handlers, so they are attached on every full build.
    attachPullDown();
}

// Makes the content without a parent; rebuild() then hands it to the page body. For progress it
// also fills `progress_` and `progressLabel_`, which later rebuilds update in place.
QWidget* PodcastsCollectionBody::createContent(const PodcastCollectionInput& in) {
    const auto& l10n = AppLocalizations::of();
    switch (PodcastCollectionRules::content(in)) {
        case PodcastCollectionContent::error: {
            const auto& state = subscribed_.state();
            auto* error =
                new ErrorBody(scope_.services(), state.error(), state.trace(), [scope = &scope_] {
                    detachLogged(scope->read(subscribedPodcastsManagerProvider).refresh(),
                                 kCollectionBodyTag);
                });
            error->setObjectName(u"podcastCollectionError"_s);
            return error;
        }
        case PodcastCollectionContent::progress: {
            const double progress = updates_.state().progress;
            auto* box = new QWidget;
            box->setObjectName(u"podcastCollectionProgress"_s);
            auto* col = new QVBoxLayout(box);
            col->addStretch();
            progress_ = new Progress(box);
            progress_->setStrokeWidth(3);
            progress_->setFixedSize(36, 36);
            progress_->setValue(progress);
            col->addWidget(progress_, 0, Qt::AlignHCenter);
            col->addSpacing(20);
            progressLabel_ = new QLabel(
                l10n.checkingForUpdatesPleaseWait(PodcastCollectionRules::percent(progress)), box);
            progressLabel_->setAlignment(Qt::AlignCenter);
            col->addWidget(progressLabel_, 0, Qt::AlignHCenter);
            col->addStretch();
            box->setMinimumHeight(300);
            return box;
        }
        case PodcastCollectionContent::newEpisodes:
            return new SliverNewEpispdesList(scope_, in.updates);
        case PodcastCollectionContent::grid:
            return new PodcastCollectionGrid(scope_, PodcastCollectionRules::cells(in));
        case PodcastCollectionContent::empty: {
            auto* discover = new QPushButton(l10n.discover());
            discover->setObjectName(u"discoverButton"_s);
            // The flags set the search to podcasts even if it is there already, and clear its
            // query, but leave the search type alone.
            connect(discover, &QPushButton::clicked, discover,
                    [this] { openPodcastSearch(scope_, false, true); });
            auto* empty = new NoSearchResultPage(l10n.noPodcastSubsFound(), discover);
            empty->setObjectName(u"podcastCollectionEmpty"_s);
            return empty;
        }
    }
    return nullptr;
}

QWidget* PodcastsCollectionBody::createSettingsButton() {
    auto* button = new QToolButton;
    button->setObjectName(u"podcastSettingsButton"_s);
    button->setAutoRaise(true);
    button->setIcon(Iconz::icon(Iconz::settings()));
    button->setToolTip(AppLocalizations::of().settings());
    connect(button, &QToolButton::clicked, button, [scope = &scope_] {
        // The section is set before the page is pushed, so that the page can find it on opening.
        // Without a routing manager it is still set, but no page opens.
        scope->read(settingsScrollIndexProvider).set(kPodcastSettingsSection);
        if (RoutingManager* routing = routingManagerIn(*scope)) routing->push(PageIds::settings);
    });
    return button;
}

// Gives the content's scroll areas the pull that starts an update check. Those inside the filter
// bar are left out, so that scrolling the chips does not start one.
void PodcastsCollectionBody::attachPullDown() {
    QWidget* bar = body_->filterBar();
    for (QAbstractScrollArea* area : body_->findChildren<QAbstractScrollArea*>()) {
        if (bar && bar->isAncestorOf(area)) continue;
        // The callback does nothing once this widget is gone.
        QPointer<PodcastsCollectionBody> self(this);
        new OverscrollPullDown(area, [self] {
            if (self) startUpdateCheck(self->scope_, self);
        });
    }
}

void PodcastsCollectionBody::startUpdateCheck(StateScope& scope, QWidget* context) {
    const auto& subscribed = scope.read(subscribedPodcastsManagerProvider).state();
    // Subscriptions that failed or have no value yet count as 0 here.
    const int count = int(collectionIds(subscribed).size());
    QPointer<PodcastUpdatesManager> updates(&scope.read(podcastUpdatesManagerProvider));
    if (!PodcastCollectionRules::checkNeedsConfirmation(count)) {
        detachLogged(startCollectionUpdateCheck(updates), kCollectionBodyTag);
        return;
    }
    // A check that needs confirming is dropped without a widget to open the dialog over; it does
    // not start unasked.
    if (!context) return;
    const auto& l10n = AppLocalizations::of();
    ConfirmationDialogOptions<bool> options;
    options.title = l10n.checkForUpdates();
    options.confirmLabel = l10n.checkForUpdates();
    options.content = l10n.checkForUpdatesConfirm(count);
    // The check itself is the dialog's confirm action, and it holds the manager weakly because the
    // dialog may stay open for long.
    options.onConfirmAsync = [updates] { return runCollectionUpdateCheck(updates); };
    ConfirmationDialog<bool>::open(context, std::move(options));
}

void PodcastsCollectionBody::openPodcastSearch(StateScope& scope, bool onlyWhenNotPodcast,
                                               bool clearQuery) {
    // The page and the search settings are independent: without a routing manager the settings are
    // still applied, and without a search port the page still opens.
    if (RoutingManager* routing = routingManagerIn(scope)) routing->push(PageIds::search);
    auto search = SearchPort::find(scope.services());
    if (!search) return;
    // Returning here keeps the search type and query of a search that is already on podcasts.
    if (onlyWhenNotPodcast && search->audioType() == AudioType::podcast) return;
    SearchChange change{.audioType = AudioType::podcast};
    if (onlyWhenNotPodcast) change.searchType = SearchType::podcastTitle;
    if (clearQuery) change.query = std::optional<QString>();
    detachLogged(search->apply(std::move(change)), kCollectionBodyTag);
}
