#pragma once

#include "app/common_handlers/toast_sink.h"
#include "podcasts/manager/podcast_background_events.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

class ServiceRegistry;
class StateScope;

// Reports in one place what happens in the background, over the shell's content view:
// finished, removed or cancelled downloads, new podcast episodes (as desktop notifications),
// player errors and messages, play-anywhere progress and outcome, and the clean-up of
// unsubscribed podcasts. It also runs the start-up commands once after the view's first
// frame. Owned by the view; features that are not registered leave their handler idle.
class CommonHandlersAndCommandsMixin : public QObject {
    Q_OBJECT
public:
    static constexpr auto playerErrorDuration = std::chrono::seconds(8);
    static constexpr auto loadingDuration = std::chrono::seconds(99);
    static constexpr auto cleanedUpDuration = std::chrono::seconds(10);
    static constexpr auto cleanUpErrorDuration = std::chrono::seconds(15);
    static constexpr auto updateFailuresDuration = std::chrono::seconds(15);

    // Handlers and commands for a new content view: registers the handlers and schedules the
    // commands. Returns the mixin, a child of `view`.
    static CommonHandlersAndCommandsMixin* install(QWidget* view, StateScope& scope);

    // `toasts` defaults to the window's toasts.
    CommonHandlersAndCommandsMixin(QWidget* view, StateScope& scope,
                                   std::shared_ptr<ToastSink> toasts = nullptr);

    // Registers the five handlers; once per mixin, later calls do nothing.
    void registerCommonHandlers();
    // Schedules the start-up commands after the next frame, once per mixin.
    void callCommonCommands();
    bool commandsScheduled() const { return commandsScheduled_; }

    // "1. a", "2. b", one a line, after a line break.
    static QString numberedFeedList(const QStringList& feedUrls);

private:
    void onDownloads(const DownloadManagerState* previous, const DownloadManagerState& next);
    void onUpdates(const PodcastUpdatesState* previous, const PodcastUpdatesState& next);
    void onClean(const PodcastCleanState& next);
    void listenToPlayerMessages();
    void listenToPlayAnywhere();
    QCoro::Task<void> notifyNewEpisodeOf(QString feedUrl);
    void notify(const QString& message);
    void runCommands();
    void showSpecialNotes();
    void toast(BackgroundToast toast);

    QPointer<QWidget> view_;
    StateScope& scope_;
    ServiceRegistry& registry_;
    std::shared_ptr<ToastSink> toasts_;
    std::shared_ptr<PodcastBackgroundEvents> podcasts_;
    bool handlersRegistered_ = false;
    bool commandsScheduled_ = false;
    // The last toast shown here is play-anywhere's loading toast.
    bool loadingToastShown_ = false;
};
