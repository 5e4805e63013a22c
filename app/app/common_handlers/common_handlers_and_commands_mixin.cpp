/*
 * Tells the user about podcast, player and play-anywhere events through toasts and desktop
 * notifications, and starts the start-up work of a view. install() makes the object a child of the
 * view, connects the listeners and then schedules the commands for a later turn of the event loop.
 * Each handler compares or unpacks a state, picks a text and passes it to toast() or notify().
 * Registration also finds the podcast service that the commands use, so it has to come first.
 */
#include "app/common_handlers/common_handlers_and_commands_mixin.h"

#include "app/common_handlers/secure_bookmark_restore.h"
#include "app/common_handlers/station_clicks.h"
#include "app/common_handlers/window_toast_sink.h"
#include "app/play_anywhere/play_anywhere_manager.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "notifications/service/notifications_service.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/data/player_exceptions.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/player_message_manager.h"
#include "podcasts/data/podcast_update_failures_exception.h"
#include "settings/view/start_up_notes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString kMixinTag = u"CommonHandlers"_s;
}  // namespace

// The view owns the returned object and deletes it with itself; callers must not delete it.
CommonHandlersAndCommandsMixin* CommonHandlersAndCommandsMixin::install(QWidget* view,
                                                                        StateScope& scope) {
    auto* mixin = new CommonHandlersAndCommandsMixin(view, scope);
    mixin->registerCommonHandlers();
    mixin->callCommonCommands();
    return mixin;
}

// A null sink selects toasts in the window. Services come from the process-wide registry, while
// providers are read from the given scope.
CommonHandlersAndCommandsMixin::CommonHandlersAndCommandsMixin(QWidget* view, StateScope& scope,
                                                               std::shared_ptr<ToastSink> toasts)
    : QObject(view),
      view_(view),
      scope_(scope),
      registry_(ServiceRegistry::instance()),
      toasts_(toasts ? std::move(toasts) : std::make_shared<WindowToastSink>()) {}

void CommonHandlersAndCommandsMixin::registerCommonHandlers() {
    // A second round of connections would show every toast twice.
    if (handlersRegistered_) return;
    handlersRegistered_ = true;
    // May be null: the podcast handlers are then left out, and the player's and play-anywhere's
    // are still set up.
    podcasts_ = registry_.find<PodcastBackgroundEvents>();
    if (podcasts_) {
        connect(podcasts_.get(), &PodcastBackgroundEvents::downloadsChanged, this,
                &CommonHandlersAndCommandsMixin::onDownloads);
        connect(podcasts_.get(), &PodcastBackgroundEvents::updatesChanged, this,
                &CommonHandlersAndCommandsMixin::onUpdates);
    }
    listenToPlayerMessages();
    listenToPlayAnywhere();
    if (podcasts_) {
        connect(podcasts_.get(), &PodcastBackgroundEvents::cleanChanged, this,
                [this](const PodcastCleanState*, const PodcastCleanState& next) { onClean(next); });
    }
}

void CommonHandlersAndCommandsMixin::toast(BackgroundToast toast) {
    if (!view_) return;
    // Read before the toast is moved away. The flag describes the latest toast only, so an error
    // shown after the loading toast resets it and is not cleared when the audio starts.
    loadingToastShown_ = toast.showsProgress;
    toasts_->show(view_, std::move(toast));
}

void CommonHandlersAndCommandsMixin::onDownloads(const DownloadManagerState* previous,
                                                 const DownloadManagerState& next) {
    const auto& event = next.lastEvent;
    if (!event || event->status == DownloadStatus::inProgress) return;
    // The state can change without a new event; one equal to the last was told already. With no
    // previous state the event is shown.
    if (previous && previous->lastEvent == event) return;
    const auto& l10n = AppLocalizations::of();
    const QString title = event->audio.title().value_or(QString());
    QString text;
    switch (event->status) {
        case DownloadStatus::completed:
            text = l10n.downloadFinished(title);
            break;
        case DownloadStatus::removed:
            text = l10n.downloadRemoved(title);
            break;
        case DownloadStatus::cancelled:
            text = l10n.downloadCancelled(title);
            break;
        case DownloadStatus::failed:
            text = l10n.downloadFailed(title);
            break;
        // Ruled out at the top; the case keeps the switch complete over the statuses.
        case DownloadStatus::inProgress:
            return;
    }
    toast({.text = text});
}

void CommonHandlersAndCommandsMixin::onUpdates(const PodcastUpdatesState* previous,
                                               const PodcastUpdatesState& next) {
    // Only a check that has just finished.
    if (!previous || !previous->isRunning || next.isRunning) return;
    // A general error ends the handler with its toast. Failures of single feeds are shown longer,
    // with a close icon, and the handler goes on to announce what the other feeds brought.
    if (next.error) {
        const QString text = ObjectX::localizedErrorMessage(next.error);
        if (!ObjectX::holds<PodcastUpdateFailuresException>(next.error)) {
            toast({.text = text});
            return;
        }
        // Feeds that failed do not hide the news of the others.
        toast({.text = text, .duration = updateFailuresDuration, .showCloseIcon = true});
    }
    if (next.lastCapsule && next.lastCapsule->type == PodcastUpdateType::remove) return;
    // Feeds with an empty entry brought nothing and are not counted. If a and c have episodes and
    // b has none, the notification speaks of 2 feeds; if only a has some, a is looked up and
    // named; with none, nothing is sent.
    QStringList feeds;
    for (auto it = next.updates.cbegin(); it != next.updates.cend(); ++it)
        if (!it.value().isEmpty()) feeds << it.key();
    if (feeds.size() == 1) {
        detachLogged(notifyNewEpisodeOf(feeds.first()), kMixinTag);
    } else if (feeds.size() > 1) {
        notify(AppLocalizations::of().newEpisodesAvailableFor(int(feeds.size())));
    }
}

// Takes the address by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<void> CommonHandlersAndCommandsMixin::notifyNewEpisodeOf(QString feedUrl) {
    // This object can be deleted with its view during the lookup. Until self has been checked
    // after the await, no member may be touched.
    QPointer<CommonHandlersAndCommandsMixin> self(this);
    // The coroutine's own reference keeps the service alive until the lookup ends.
    auto podcasts = podcasts_;
    QString name;
    try {
        auto lookup = podcasts->getPodcastShortInfo(feedUrl);
        if (auto info = co_await std::move(lookup)) name = info->name.value_or(QString());
    } catch (...) {
        // A failed lookup costs only the name: it is logged, and the notification still goes out.
        Logger::w(u"No podcast info for "_s + feedUrl + u": "_s +
                      Logger::describe(std::current_exception()),
                  kMixinTag);
    }
    if (!self || !self->view_) co_return;
    self->notify(AppLocalizations::of().newEpisodeAvailable() + u" "_s + name);
}

void CommonHandlersAndCommandsMixin::notify(const QString& message) {
    // Looked up for each message; without the service the message is dropped silently.
    auto notifications = registry_.find<NotificationsService>();
    if (!notifications) return;
    detachLogged(notifications->notify(message), kMixinTag);
}

void CommonHandlersAndCommandsMixin::listenToPlayerMessages() {
    using State = AsyncValue<QString>;
    try {
        scope_.listen(playerMessageProvider, this, [this](const State*, const State& next) {
            if (next.hasError()) {
                const auto& l10n = AppLocalizations::of();
                // A failed audio names itself: the queue may have moved on to the next one.
                try {
                    // Rethrowing is how the stored exception's type and fields are reached. Any
                    // other type is swallowed here and gets the more general text below.
                    std::rethrow_exception(next.error());
                } catch (const AudioFailedException& failed) {
                    toast({.text = failed.remote()
                                       ? l10n.playerCouldNotOpenRemoteMedia(failed.title())
                                       : l10n.playerCouldNotOpenFile(failed.title()),
                           .duration = playerErrorDuration,
                           .showCloseIcon = true});
                    return;
                } catch (...) {
                }
                std::optional<Audio> current;
                try {
                    // Reading the current audio may itself throw; the message is then built
                    // without it, so one failure does not hide the other.
                    current = scope_.read(currentAudioManagerProvider).state();
                } catch (...) {
                }
                // A time-out counts as a remote failure even for a local file.
                QString text = next.errorText();
                // Three outcomes: a time-out gives the remote text, so does a current audio with a
                // URL, and any other failure keeps the error's own text. Without a known audio, a
                // time-out is reported with an empty title.
                if (ObjectX::holds<PlayTimeoutException>(next.error()) ||
                    (current && current->url())) {
                    const QString title =
                        current ? current->title().value_or(QString()) : QString();
                    text = l10n.playerCouldNotOpenRemoteMedia(title);
                }
                toast({.text = text, .duration = playerErrorDuration, .showCloseIcon = true});
            } else if (const QString* message = next.valueOrNull(); message && !message->isNull()) {
                // A null string stands for no message and is skipped by the condition above.
                toast({.text = *message});
            }
        });
    } catch (...) {
        // No player in this process (a view shown on its own): nothing to report.
        Logger::w(u"Player messages not shown: "_s + Logger::describe(std::current_exception()),
                  kMixinTag);
    }
}

// Follows a play request from loading to its result. Loading shows a progress toast, a failure its
// own text, and a result ends the progress toast; after that only radio requests have more to do.
void CommonHandlersAndCommandsMixin::listenToPlayAnywhere() {
    using State = AsyncValue<std::optional<PlayAnywhereResult>>;
    scope_.listen(playAnywhereManagerProvider, this, [this](const State*, const State& next) {
        if (!view_) return;
        if (next.isLoading()) {
            toast({.text = AppLocalizations::of().loadingPleaseWait(),
                   .duration = loadingDuration,
                   .showsProgress = true});
        } else if (next.hasError()) {
            // The player tells its own failures, once.
            if (ObjectX::holds<PlayerException>(next.error())) return;
            toast({.text = ObjectX::localizedErrorMessage(next.error())});
        } else if (const auto* result = next.valueOrNull(); result && *result) {
            // Only the loading toast ends: a failure the player told while starting stays.
            if (std::exchange(loadingToastShown_, false)) toasts_->clear(view_);
            if ((*result)->param().audioPageType != AudioPageType::radio) return;
            const auto& audios = (*result)->audios();
            // Exactly one audio with a uuid counts as a station found. An empty list, several
            // audios or one without a uuid lead to the "no station" toast instead.
            if (audios.size() == 1 && audios.first().uuid()) {
                // Without this service the click goes uncounted and nothing is shown.
                if (auto clicks = registry_.find<StationClicks>())
                    clicks->clickStation(*audios.first().uuid());
            } else {
                toast({.text = AppLocalizations::of().noStationFound()});
            }
        }
    });
}

// Each entry begins with a line break, so the list can follow a sentence directly. Feeds a and b
// become "1. a" and "2. b" on lines of their own; an empty list gives an empty string.
QString CommonHandlersAndCommandsMixin::numberedFeedList(const QStringList& feedUrls) {
    QString list;
    for (int i = 0; i < feedUrls.size(); ++i)
        list += u"\n"_s + QString::number(i + 1) + u". "_s + feedUrls.at(i);
    return list;
}

void CommonHandlersAndCommandsMixin::onClean(const PodcastCleanState& next) {
    if (next.hasError()) {
        const QString text = next.errorText();
        // The copy action runs when the user presses it, long after this method has returned, so
        // it holds its own copy of the text.
        toast({.text = text,
               .duration = cleanUpErrorDuration,
               .showCloseIcon = true,
               .action = ToastAction{u"📋"_s, [text] {
                                         if (auto* clipboard = QGuiApplication::clipboard())
                                             clipboard->setText(text);
                                     }}});
    } else if (const auto* cleaned = next.valueOrNull();
               cleaned && *cleaned && !(*cleaned)->isEmpty()) {
        // The value may hold no list at all, or an empty one when nothing was removed; the
        // condition above keeps both quiet. The double dereference goes through the value to the
        // list.
        toast({.text = AppLocalizations::of().cleanedUpEpisodesOfUnsubscribedPodcast(
                   numberedFeedList(**cleaned)),
               .duration = cleanedUpDuration});
    }
}

void CommonHandlersAndCommandsMixin::callCommonCommands() {
    // Keeps the start-up work to one run for each view, however often this is called.
    if (commandsScheduled_) return;
    commandsScheduled_ = true;
    // After the frame that is being drawn now; the timer dies with the view.
    QTimer::singleShot(0, this, [this] { runCommands(); });
}

// A missing service skips its own command and leaves the others to run. The tasks are detached
// with logging, so a failure in one does not stop the next.
void CommonHandlersAndCommandsMixin::runCommands() {
    if (!view_) return;
    // None waits for another: each starts here and goes on its own.
    if (podcasts_) detachLogged(podcasts_->clean(true), kMixinTag);
    if (auto notes = registry_.find<StartUpNotes>()) {
        if (!notes->patchNotesDisposed()) notes->showPatchNotes(view_);
        // Opened second, so it stands above the patch notes.
        if (!notes->specialNotesDisposed()) showSpecialNotes();
    }
    // The service may be registered with no restore function set, so both are checked before the
    // call.
    if (auto bookmarks = registry_.find<SecureBookmarkRestore>(); bookmarks && bookmarks->restore)
        detachLogged(bookmarks->restore(), kMixinTag);
}

// Opens nothing unless the notes service and the package data are both registered and there is a
// text for the running version.
void CommonHandlersAndCommandsMixin::showSpecialNotes() {
    auto notes = registry_.find<StartUpNotes>();
    auto package = registry_.find<PackageInfo>();
    if (!notes || !package) return;
    const QString version = package->version;
    const auto text = notes->specialNotes(version);
    if (!text) return;
    ConfirmationDialogOptions<bool> options;
    options.title = u"Special notes for "_s + version;
    options.content = *text;
    options.confirmLabel = AppLocalizations::of().ok();
    // With no cancel button and no closing by a click outside, confirming is the way out that
    // these options leave, and it is what marks the notes as disposed.
    options.showCancel = false;
    options.barrierDismissible = false;
    // The captured pointer keeps the notes service alive for as long as the dialog may still call
    // it.
    options.onConfirm = [notes] { detachLogged(notes->disposeSpecialNotes(), kMixinTag); };
    // Not awaited: the dialog stays open while everything else goes on.
    ConfirmationDialog<bool>::open(view_, std::move(options));
}
