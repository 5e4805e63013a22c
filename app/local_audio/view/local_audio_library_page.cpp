/*
 * Keeps one body under a fixed header and replaces it whenever the load, the stored tab index or
 * the relevant titles change. rebuild() is the centre: it drops the old body and then shows
 * progress, the load's error, the empty-library message or the selected tab. Chips do not switch
 * tabs themselves; they store an index, and the watch on that setting brings the change back to
 * rebuild(). The folder check is chained behind the first paint of a finished body, and its answer
 * can open the rescan dialog. Failed imports are reported separately, from a listener on the load.
 */
#include "local_audio/view/local_audio_library_page.h"

#include "common/data/preference_keys.h"
#include "common/navigation/page_audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/frame/default_page_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/find_all_album_ids_manager.h"
#include "local_audio/manager/find_all_artists_manager.h"
#include "local_audio/manager/find_all_genres_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/manager/tracks_synced_manager.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/failed_imports_snack_bar.h"
#include "local_audio/view/library_load_error.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/local_audio_control_panel.h"
#include "local_audio/view/local_audio_page_rules.h"
#include "local_audio/view/round_cell_grid.h"
#include "local_audio/view/titles_view.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/settings_page.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Copies the value out, so the tab views get an optional of their own; a state without a value
// becomes nullopt.
template <typename T>
std::optional<T> valueOf(const AsyncValue<T>& state) {
    if (const T* value = state.valueOrNull()) return *value;
    return std::nullopt;
}

// The scope is a parameter because a coroutine copies its parameters into its own frame; the
// lambda that starts it may be gone before the load ends. It yields true once initAudios() has
// finished.
QCoro::Task<bool> rescanLibrary(StateScope* scope) {
    co_await scope->read(localAudioManagerProvider).initAudios();
    co_return true;
}

}  // namespace

LocalAudioLibraryPage::LocalAudioLibraryPage(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    PageAudioType::mark(this, AudioType::local);
    setObjectName(PageIds::localAudio);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* title = new QLabel(AppLocalizations::of().localAudio(), this);
    title->setObjectName(u"pageTitle"_s);
    auto* search = new SearchButton(
        [this] { LibraryNavigation::searchLibrary(scope_, SearchType::localTitle); }, false, this);
    search->setContentsMargins(5, 0, 5, 0);
    column_->addWidget(new HeaderBar(scope_, title, {search}, true, true, this));

    // One load reports many progress states, and these update the ring and text in place. When a
    // load begins, progressLabel_ is still null, and when it ends isLoading() is false, so both of
    // those go through rebuild().
    load_ = scope.watch(localAudioManagerProvider, [this](const AsyncValue<LocalAudioState>& next) {
        if (next.isLoading() && progressLabel_) {
            // Only the progress moved.
            progress_->setValue(next.progress().value_or(0.0));
            progressLabel_->setText(
                localAudioProgressText(next.progress(), AppLocalizations::of()));
            return;
        }
        rebuild();
    });
    index_ = scope.watch(settingsIntManagerProvider(PreferenceKeys::localAudioIndex),
                         [this] { rebuild(); });
    // The titles matter to the other tabs only for whether the library is empty. On the artists
    // tab, a change to a non-empty list is ignored unless the empty message is showing, which then
    // has to give way to the tab.
    titles_ = scope.watch(findAllTrackIdsManagerProvider, [this] {
        if (selected_ == LocalAudioView::titles || emptyLibrary_ ||
            (titles_.state().isData() && titles_.state().requireValue().isEmpty()))
            rebuild();
    });
    // A second subscription beside load_, because onLoad() has to compare the new state with the
    // previous one.
    scope.listen(localAudioManagerProvider, this,
                 [this](const AsyncValue<LocalAudioState>* previous,
                        const AsyncValue<LocalAudioState>& next) { onLoad(previous, next); });
    rebuild();
}

LocalAudioLibraryPage::~LocalAudioLibraryPage() = default;

QString LocalAudioLibraryPage::progressText() const {
    return progressLabel_ ? progressLabel_->text() : QString();
}

std::optional<double> LocalAudioLibraryPage::progressValue() const {
    return progress_ ? progress_->value() : std::nullopt;
}

// Starts from nothing each time: every pointer into the old body is cleared before a new one is
// chosen, so the accessors return null for parts that the new body lacks.
void LocalAudioLibraryPage::rebuild() {
    // Read before the early returns, so selectedView() is also right while the library loads or
    // has failed.
    selected_ = localAudioViewForIndex(index_.state());
    if (body_) {
        column_->removeWidget(body_);
        body_->hide();
        // Deferred, since the rebuild may have been started by a widget inside this body, such as
        // a chip.
        body_->deleteLater();
    }
    body_ = nullptr;
    tabView_ = nullptr;
    progressLabel_ = nullptr;
    progress_ = nullptr;
    controlPanel_ = nullptr;
    emptyLibrary_ = false;
    // Lets go of the previous tab's watch, so that its data no longer rebuilds a page showing
    // another tab.
    tabWatch_.reset();

    const auto& load = load_.state();
    if (load.isLoading()) {
        body_ = new QWidget(this);
        body_->setObjectName(u"localAudioProgress"_s);
        auto* column = new QVBoxLayout(body_);
        column->setSpacing(20);
        column->addStretch();
        progress_ = new Progress(body_);
        progress_->setStrokeWidth(3);
        progress_->setFixedSize(48, 48);
        progress_->setValue(load.progress().value_or(0.0));
        column->addWidget(progress_, 0, Qt::AlignCenter);
        progressLabel_ =
            new QLabel(localAudioProgressText(load.progress(), AppLocalizations::of()), body_);
        progressLabel_->setObjectName(u"localAudioProgressText"_s);
        progressLabel_->setAlignment(Qt::AlignCenter);
        column->addWidget(progressLabel_, 0, Qt::AlignCenter);
        column->addStretch();
        column_->addWidget(body_, 1);
        return;
    }

    if (load.hasError()) {
        // Lasting, in place of the tabs, whose queries would only wait for the load.
        body_ = new LibraryLoadError(scope_, load.error(), this);
        column_->addWidget(body_, 1);
        return;
    }

    const auto& titles = titles_.state();
    // Only a finished query can prove the library empty; while the titles are pending or failed,
    // the selected tab is shown instead of the message.
    emptyLibrary_ = titles.isData() && titles.requireValue().isEmpty();
    QPointer<LocalAudioLibraryPage> self(this);
    // Only stores the index. The visible tab changes when index_ reports the new value and
    // rebuild() reads it.
    controlPanel_ = new LocalAudioControlPanel(selected_, [self](int index) {
        if (!self) return;
        detachLogged(self->scope_.read(settingsIntManagerProvider(PreferenceKeys::localAudioIndex))
                         .set(index),
                     u"LocalAudioLibraryPage"_s);
    });
    // The lambda is called on the spot, so the empty page is built only when it is needed;
    // otherwise createTabView() also sets up the tab's watch.
    tabView_ = emptyLibrary_ ? [this] {
        const auto& l10n = AppLocalizations::of();
        auto* message = new QWidget;
        auto* column = new QVBoxLayout(message);
        column->setSpacing(20);
        auto* text = new QLabel(l10n.noLocalTitlesFound(), message);
        text->setObjectName(u"emptyLibraryText"_s);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        // The empty-result page's headline; the settings button in its prominent, filled form.
        WidgetX::applyTextStyle(
            text, ThemeController::current().textTheme.headlineSmall.copyWith({}, 400, QColor()));
        column->addWidget(text);
        auto* settings = new QPushButton(l10n.settings(), message);
        settings->setObjectName(u"settingsButton"_s);
        settings->setProperty("variant", u"filled"_s);
        connect(settings, &QPushButton::clicked, this, [this] {
            // Opens the page at the library's section.
            scope_.read(settingsScrollIndexProvider).set(SettingsPage::localAudioIndex);
            // Comes after the section index is set, so the index is in place by the time the page
            // opens.
            LibraryNavigation::openPage(scope_, u"settings"_s);
        });
        column->addWidget(settings, 0, Qt::AlignCenter);
        auto* page = new NoSearchResultPage(message, nullptr);
        page->setObjectName(u"emptyLibrary"_s);
        return static_cast<QWidget*>(page);
    }()
                           : createTabView();
    body_ = new DefaultPageBody(controlPanel_, tabView_, nullptr, this);
    column_->addWidget(body_, 1);
    // Has to come last: it puts its filters on tabView_ and the children that it has by now.
    watchFolderAfterPaint();
}

void LocalAudioLibraryPage::watchFolderAfterPaint() {
    // The check lists the whole music folder: it must not compete with the first rows, so it
    // starts once they are painted (the titles, another tab, or the empty library).
    if (watchingFolder_ || !tabView_) return;
    // No rows exist yet to wait for. The watch on the titles rebuilds when they arrive, and that
    // brings control back here.
    if (selected_ == LocalAudioView::titles && !emptyLibrary_ && !titles_.state().isData()) return;
    paintWatched_.clear();
    // An event filter sees only the events of the widget it is installed on, and any descendant
    // may be the first to paint, so the view and all its present descendants are covered.
    QList<QWidget*> widgets = tabView_->findChildren<QWidget*>();
    widgets.prepend(tabView_);
    for (QWidget* widget : widgets) {
        widget->installEventFilter(this);
        paintWatched_.append(widget);
    }
}

// Only observes: the event is passed on, so the widget still paints. watchingFolder_ is set at the
// first paint and not cleared again, so later paints and rebuilds start no second check.
bool LocalAudioLibraryPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !watchingFolder_) {
        watchingFolder_ = true;
        // The list holds guarded pointers because a rebuild may have deleted some of these widgets
        // meanwhile.
        for (const QPointer<QWidget>& widget : std::as_const(paintWatched_))
            if (widget) widget->removeEventFilter(this);
        paintWatched_.clear();
        // After this paint has reached the screen.
        QMetaObject::invokeMethod(this, &LocalAudioLibraryPage::watchFolder, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// Reached once per page, as eventFilter() queues it only when watchingFolder_ turns true; a second
// call would add a second listener.
void LocalAudioLibraryPage::watchFolder() {
    // Another reader may have run the check already: its answer counts too.
    scope_.listen(
        tracksSyncedManagerProvider, this,
        [this](const AsyncValue<bool>* previous, const AsyncValue<bool>& next) {
            onSynced(previous, next);
        },
        true);
}

// Builds the view for selected_. Titles use the permanent titles_ watch; each other tab watches
// its own manager only while it is selected, with tabWatch_ keeping that watch alive under an
// erased type.
QWidget* LocalAudioLibraryPage::createTabView() {
    StateScope& scope = scope_;
    QPointer<LocalAudioLibraryPage> self(this);
    // Queued, because rebuild() resets tabWatch_ and could otherwise destroy the watch whose
    // callback is still running. The page is checked again inside, as it may be gone when the
    // queued call is due.
    auto again = [self] {
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self) self->rebuild();
                },
                Qt::QueuedConnection);
    };
    switch (selected_) {
        case LocalAudioView::titles:
            return TitlesView::create(scope, titles_.state(), load_.state().isLoading());
        case LocalAudioView::artists: {
            auto watch = std::make_shared<Watch<FindAllArtistsManager>>(
                scope.watch(findAllArtistsManagerProvider, again));
            tabWatch_ = watch;
            return RoundCellViews::artists(scope, valueOf(watch->state()));
        }
        case LocalAudioView::albums: {
            auto watch = std::make_shared<Watch<FindAllAlbumIDsManager>>(
                scope.watch(findAllAlbumIDsManagerProvider, again));
            tabWatch_ = watch;
            return AlbumsView::create(scope, valueOf(watch->state()));
        }
        case LocalAudioView::genres: {
            auto watch = std::make_shared<Watch<FindAllGenresManager>>(
                scope.watch(findAllGenresManagerProvider, again));
            tabWatch_ = watch;
            return RoundCellViews::genres(scope, valueOf(watch->state()));
        }
        case LocalAudioView::playlists:
            break;
    }
    auto watch =
        std::make_shared<Watch<PlaylistIDsManager>>(scope.watch(playlistIDsManagerProvider, again));
    tabWatch_ = watch;
    // A missing value becomes an empty list here, whereas the artists, albums and genres views are
    // handed the nullopt itself.
    return RoundCellViews::playlists(scope, valueOf(watch->state()).value_or(QStringList{}));
}

// From true to false, or from no value to false, offers a rescan; false to false does not, nor
// does a new state that is true or has no value.
void LocalAudioLibraryPage::onSynced(const AsyncValue<bool>* previous,
                                     const AsyncValue<bool>& next) {
    // Once per change from synced (or unknown) to not synced.
    const bool* value = next.valueOrNull();
    if (!value || *value) return;
    if (previous) {
        if (const bool* before = previous->valueOrNull(); before && !*before) return;
    }
    offerRescan();
}

// rescanOpen_ allows one dialog at a time, so a further change while it is open adds nothing.
void LocalAudioLibraryPage::offerRescan() {
    if (rescanOpen_) return;
    rescanOpen_ = true;
    const auto& l10n = AppLocalizations::of();
    ConfirmationDialogOptions<bool> options;
    options.title = l10n.localAudioWatchDialogTitle();
    options.content = l10n.localAudioWatchDialogDescription();
    options.onConfirmAsync = [scope = &scope_] { return rescanLibrary(scope); };
    auto opened = ConfirmationDialog<bool>::open(this, std::move(options));
    QPointer<LocalAudioLibraryPage> self(this);
    // The lambda captures nothing and takes its data as parameters, which live in the coroutine's
    // frame; captures would vanish with the temporary lambda at the first suspension. Whatever the
    // dialog's result, the flag is cleared if the page still exists.
    detachLogged(
        [](Future<Result<bool>> result, QPointer<LocalAudioLibraryPage> self) -> QCoro::Task<void> {
            (void)co_await result;
            if (self) self->rescanOpen_ = false;
        }(opened.result, self),
        u"LocalAudioLibraryPage"_s);
}

void LocalAudioLibraryPage::onLoad(const AsyncValue<LocalAudioState>* previous,
                                   const AsyncValue<LocalAudioState>& next) {
    const LocalAudioState* state = next.valueOrNull();
    if (!state || state->failedImports.isEmpty()) return;
    const LocalAudioState* before = previous ? previous->valueOrNull() : nullptr;
    // Reports each load once: if load 7 had failures and publishes another state, the equal loadId
    // stops here, while load 8 gets its own message.
    if (before && before->loadId == state->loadId) return;
    FailedImportsSnackBar::showIfNotBlocked(scope_, this, state->failedImports);
}
