/*
 * Drives the application's common handlers with fakes and checks which toasts, notifications,
 * dialogs and calls come out. The fixture puts the fakes into the global service registry and into
 * a state scope; a test then starts the handlers and pushes a state through one of the fakes.
 * Toasts are mostly checked right after the push, while work that runs through coroutines needs
 * settle() first. The final test replaces the fake podcast events with the real managers over a
 * loopback server.
 */
#include "app/common_handlers/common_handlers_and_commands_mixin.h"
#include "app/common_handlers/secure_bookmark_restore.h"
#include "app/common_handlers/station_clicks.h"
#include "app/common_handlers/window_toast_sink.h"
#include "app/play_anywhere/play_anywhere_manager.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/dialogs/modal_overlay.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "notifications/service/notifications_service.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/completer.h"
#include "platform/plugins/notifications_plugin.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/data/player_exceptions.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/player_message_manager.h"
#include "podcasts/data/find_episodes_timeout_exception.h"
#include "podcasts/data/podcast_update_failures_exception.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/manager/scope_podcast_background_events.h"
#include "podcasts/podcast_fixture.h"
#include "settings/view/start_up_notes.h"
#include "support/log_capture.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Keeps what would be on screen: a new toast replaces the shown one, as in the window.
class HandlersRecordingToastSink : public ToastSink {
public:
    void show(QWidget*, BackgroundToast toast) override {
        // Copied before the move below, which leaves the parameter without its content.
        shown = toast;
        all.push_back(std::move(toast));
    }
    // Empties only what is on screen. The history in `all` stays, so a test can still count and
    // compare toasts after the loading toast has been taken away.
    void clear(QWidget*) override {
        shown.reset();
        ++clears;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& t : all) out << t.text;
        return out;
    }

    std::optional<BackgroundToast> shown;
    std::vector<BackgroundToast> all;
    int clears = 0;
};

// Records each notification before it fails or hangs, so a test sees the attempt as well. With
// `fail` the exception reaches whoever awaits show(); with `hang` the call stays suspended until
// the test completes `gate`.
class HandlersFakeNotifier : public NotificationsPlugin {
public:
    QCoro::Task<void> setUp(QString) override { co_return; }
    QCoro::Task<void> show(DesktopNotification notification) override {
        shown.push_back(notification);
        if (fail) throw std::runtime_error("no server");
        if (hang) {
            auto answered = gate.future();
            co_await answered;
        }
    }
    std::vector<DesktopNotification> shown;
    bool fail = false;
    bool hang = false;
    Completer<void> gate;
};

// Plays the part of the podcast managers. Each helper emits a signal with the previous and the
// next state and then keeps the next one, so the following emission starts from where this one
// ended. The two gates let a test hold a lookup or a clean-up open for as long as it needs.
class HandlersFakePodcastEvents : public PodcastBackgroundEvents {
public:
    QCoro::Task<std::optional<PodcastShortInfo>> getPodcastShortInfo(QString feedUrl) override {
        // Noted before the wait, so a test can tell that a lookup has begun while holdLookup still
        // keeps back its answer. A feed without an entry in `infos` gives nullopt, like a podcast
        // the service does not know.
        lookedUp << feedUrl;
        if (holdLookup) {
            auto answered = lookupGate.future();
            co_await answered;
        }
        co_return infos.contains(feedUrl) ? std::optional(infos.value(feedUrl)) : std::nullopt;
    }
    QCoro::Task<QStringList> clean(bool reclaim) override {
        // Noted before the suspension, so the number of entries tells how often a clean-up was
        // started, whether or not it has ended.
        cleans.push_back(reclaim);
        // The clean-up may take long; nothing waits for it.
        auto cleaned = cleanGate.future();
        co_await cleaned;
        co_return QStringList{};
    }

    void download(DownloadStatus status, const QString& url, const QString& title) {
        DownloadManagerState next;
        next.lastEvent =
            PodcastDownload{status, Audio({.url = url, .title = title}), u"/downloads/"_s + title};
        // The signal carries a pointer to the stored state, so that state may be overwritten only
        // after the emit. Stored first, the old and new state would look the same to a handler
        // that compares them.
        Q_EMIT downloadsChanged(&downloads, next);
        downloads = next;
    }
    // A check that ran and ended with `done`.
    void finishCheck(PodcastUpdatesState done) {
        const PodcastUpdatesState running{.isRunning = true};
        // Two emissions, because the handler reacts to the step from running to ended. The states
        // passed as `done` leave isRunning at its default, so the second emission makes that step.
        Q_EMIT updatesChanged(&updates, running);
        Q_EMIT updatesChanged(&running, done);
        updates = done;
    }
    void cleanState(PodcastCleanState next) {
        Q_EMIT cleanChanged(&cleanUp, next);
        cleanUp = next;
    }

    QHash<QString, PodcastShortInfo> infos;
    QStringList lookedUp;
    bool holdLookup = false;
    Completer<void> lookupGate;
    std::vector<bool> cleans;
    Completer<void> cleanGate;
    DownloadManagerState downloads;
    PodcastUpdatesState updates;
    PodcastCleanState cleanUp = PodcastCleanState::data(std::nullopt);
};

class HandlersFakeStationClicks : public StationClicks {
public:
    void clickStation(const QString& uuid) override { clicked << uuid; }
    QStringList clicked;
};

// The patch notes as their feature keeps them: dismissed for the version stored.
class HandlersFakeStartUpNotes : public StartUpNotes {
public:
    explicit HandlersFakeStartUpNotes(std::shared_ptr<PackageInfo> package)
        : package_(std::move(package)) {}
    bool patchNotesDisposed() override { return patchDisposedFor == package_->version; }
    // Only the confirm button stores the dismissal. As the barrier does not dismiss the dialog, a
    // click beside it leaves the notes due for this version.
    void showPatchNotes(QWidget* context) override {
        ConfirmationDialogOptions<bool> options;
        options.title = u"Patch notes"_s;
        options.barrierDismissible = false;
        options.onConfirm = [this] { patchDisposedFor = package_->version; };
        ConfirmationDialog<bool>::open(context, std::move(options));
    }
    bool specialNotesDisposed() override { return specialDisposedFor == package_->version; }
    // Only 3.0.0 has special notes. The start-up test relies on this when it moves on to 3.0.1 and
    // expects the patch notes alone.
    std::optional<QString> specialNotes(const QString& version) override {
        if (version == u"3.0.0"_s) return u"The library moved into a database."_s;
        return std::nullopt;
    }
    QCoro::Task<void> disposeSpecialNotes() override {
        specialDisposedFor = package_->version;
        co_return;
    }

    QString patchDisposedFor;
    QString specialDisposedFor;

private:
    // Shared with the fixture instead of holding a copy of the version: when a test changes
    // package->version, the stored dismissals no longer match and both notes count as not
    // dismissed again.
    std::shared_ptr<PackageInfo> package_;
};

// Needs no player: the service handed to the base is empty, and the overridden build() starts in
// the loading state. publish() lets a test set the state from outside, as the player's messages
// would.
class HandlersFakePlayerMessages : public PlayerMessageManager {
public:
    HandlersFakePlayerMessages() : PlayerMessageManager(LazyService<PlayerService>()) {}
    void publish(AsyncValue<QString> next) { setState(std::move(next)); }

protected:
    AsyncValue<QString> build(Ref&) override { return AsyncValue<QString>::loading(); }
};

// Starts with nothing playing. A test sets the audio before it publishes a player error, because
// the text of some errors names the current title.
class HandlersFakeCurrentAudio : public CurrentAudioManager {
public:
    HandlersFakeCurrentAudio() : CurrentAudioManager(LazyService<PlayerService>()) {}
    void set(std::optional<Audio> audio) { setState(std::move(audio)); }

protected:
    std::optional<Audio> build(Ref&) override { return std::nullopt; }
};

class HandlersFakePlayAnywhere : public PlayAnywhereManager {
public:
    void publish(AsyncValue<std::optional<PlayAnywhereResult>> next) { setState(std::move(next)); }

protected:
    // Starts as data without a result, which is neither a page being loaded nor an outcome to
    // tell.
    AsyncValue<std::optional<PlayAnywhereResult>> build(Ref&) override {
        return AsyncValue<std::optional<PlayAnywhereResult>>::data(std::nullopt);
    }
};

class CommonHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance<PodcastBackgroundEvents>(podcasts);
        registry.registerInstance<StationClicks>(clicks);
        registry.registerInstance<NotificationsService>(
            std::make_shared<NotificationsService>(notifier));
        registry.registerInstance<PackageInfo>(package);
        // playerSays(), playAnywhereIs() and the player error test cast what scope.read() returns
        // to these fakes without a check. Each override therefore has to be in place before the
        // first read of its provider; with the regular manager in its stead the cast would be
        // undefined.
        scope.overrideWith(playerMessageProvider,
                           [] { return std::make_unique<HandlersFakePlayerMessages>(); });
        scope.overrideWith(currentAudioManagerProvider,
                           [] { return std::make_unique<HandlersFakeCurrentAudio>(); });
        scope.overrideWith(playAnywhereManagerProvider,
                           [] { return std::make_unique<HandlersFakePlayAnywhere>(); });
        view.resize(800, 600);
        view.show();
    }
    // The mixin goes first, while the scope and the services it was started with still exist.
    // Deleting a null pointer does nothing, so a test that never set `mixin` needs no special
    // case. settle() then gives work still under way a chance to end before the registry is
    // emptied.
    void TearDown() override {
        delete mixin;
        settle();
        ServiceRegistry::instance().reset();
    }

    // Not part of SetUp(), so that a test can first prepare the fakes, replace a service or build
    // a mixin with another view or sink.
    void startHandlers() {
        mixin = new CommonHandlersAndCommandsMixin(&view, scope, toasts);
        mixin->registerCommonHandlers();
    }
    QStringList notified() const {
        QStringList out;
        for (const auto& n : notifier->shown) out << n.title;
        return out;
    }
    void playerSays(AsyncValue<QString> message) {
        static_cast<HandlersFakePlayerMessages&>(scope.read(playerMessageProvider))
            .publish(std::move(message));
    }
    void playAnywhereIs(AsyncValue<std::optional<PlayAnywhereResult>> state) {
        static_cast<HandlersFakePlayAnywhere&>(scope.read(playAnywhereManagerProvider))
            .publish(std::move(state));
    }

    LocalizationScope l10n{QStringList{u"en"_s}};
    // Time moves only when a test advances it, which lets the notification time-out be checked to
    // the millisecond without waiting for it.
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    std::shared_ptr<HandlersFakePodcastEvents> podcasts =
        std::make_shared<HandlersFakePodcastEvents>();
    std::shared_ptr<HandlersFakeStationClicks> clicks =
        std::make_shared<HandlersFakeStationClicks>();
    std::shared_ptr<HandlersFakeNotifier> notifier = std::make_shared<HandlersFakeNotifier>();
    std::shared_ptr<PackageInfo> package = std::make_shared<PackageInfo>(
        PackageInfo{u"Tavelune"_s, u"tavelune"_s, u"3.0.0"_s, u"1"_s});
    std::shared_ptr<HandlersRecordingToastSink> toasts =
        std::make_shared<HandlersRecordingToastSink>();
    // Members are destroyed in reverse order, so the view goes before the scope and the scope
    // before the fakes declared above it.
    StateScope scope;
    QWidget view;
    // Turns null by itself when the mixin is deleted, so TearDown() does not delete it a second
    // time.
    QPointer<CommonHandlersAndCommandsMixin> mixin;
};

TEST_F(CommonHandlersTest, EachFinishedDownloadIsToastedOnce) {
    startHandlers();
    mixin->registerCommonHandlers();  // a second registration adds no second handler
    // Five events give three toasts. The one in progress is silent, and the second completed event
    // repeats the first, so it tells nothing new. Had the second registration added a handler,
    // each text would appear twice.
    podcasts->download(DownloadStatus::inProgress, u"https://f/1.mp3"_s, u"One"_s);
    podcasts->download(DownloadStatus::completed, u"https://f/1.mp3"_s, u"One"_s);
    podcasts->download(DownloadStatus::completed, u"https://f/1.mp3"_s, u"One"_s);
    podcasts->download(DownloadStatus::removed, u"https://f/1.mp3"_s, u"One"_s);
    podcasts->download(DownloadStatus::cancelled, u"https://f/2.mp3"_s, u"Two"_s);
    EXPECT_EQ(toasts->texts(), (QStringList{u"Download finished: One"_s, u"Download removed: One"_s,
                                            u"Download cancelled: Two"_s}));
    EXPECT_EQ(toasts->all.front().duration, 12s);
}

TEST_F(CommonHandlersTest, AFinishedUpdateCheckNotifiesItsNewEpisodes) {
    const QList<Audio> episode{Audio({.url = u"https://f/e.mp3"_s})};
    podcasts->infos.insert(u"https://a/feed"_s, PodcastShortInfo{.name = u"Alpha"_s});
    startHandlers();
    struct Case {
        const char* name;
        PodcastUpdatesState done;
        QStringList notified;
        QStringList toasted;
    };
    // A podcast counts only when its list of episodes is not empty: in the first case b/feed has
    // none, so the text is the singular one with Alpha's name. With three podcasts a number
    // replaces the names, and an unknown feed leaves the name blank. An ordinary error silences
    // the notification, whereas PodcastUpdateFailuresException stands for single feeds that
    // failed, so the new episodes of the others are still told. Its list numbers the feeds and
    // falls back to the address where a failure has no name, as for c/feed.
    const std::vector<Case> cases{
        {"one podcast",
         {.updates = {{u"https://a/feed"_s, episode}, {u"https://b/feed"_s, {}}}},
         {u"New episode available: Alpha"_s},
         {}},
        {"one podcast the service does not know",
         {.updates = {{u"https://x/feed"_s, episode}}},
         {u"New episode available: "_s},
         {}},
        {"three podcasts",
         {.updates = {{u"https://a/feed"_s, episode},
                      {u"https://b/feed"_s, episode},
                      {u"https://c/feed"_s, episode}}},
         {u"New episodes available for 3 podcasts"_s},
         {}},
        {"no podcast", {.updates = {{u"https://a/feed"_s, {}}}}, {}, {}},
        {"update marks removed",
         {.updates = {{u"https://a/feed"_s, episode}},
          .lastCapsule = PodcastUpdateCapsule{PodcastUpdateType::remove, {u"https://a/feed"_s}}},
         {},
         {}},
        {"a failed check",
         {.updates = {{u"https://a/feed"_s, episode}},
          .error = std::make_exception_ptr(std::runtime_error("<i>503</i>"))},
         {},
         {u"<i>503</i>"_s}},
        {"a check past a failing feed",
         {.updates = {{u"https://a/feed"_s, episode}},
          .error = std::make_exception_ptr(PodcastUpdateFailuresException(
              {PodcastUpdateFailure{u"https://b/feed"_s, u"Beta"_s,
                                    std::make_exception_ptr(std::runtime_error("refused"))},
               PodcastUpdateFailure{u"https://c/feed"_s,
                                    {},
                                    std::make_exception_ptr(FindEpisodesTimeoutException())}},
              {}))},
         {u"New episode available: Alpha"_s},
         {u"Checking for updates failed for:\n1. Beta: refused\n2. https://c/feed: Finding "
          "episodes takes longer than usual. Are you connected to the internet? If yes, this "
          "might be a server issue."_s}},
    };
    for (const auto& c : cases) {
        // The same handlers serve all cases, so both records are emptied before each check. The
        // name lookup and the notification run in coroutines, and settle() lets them end before
        // the results are compared.
        notifier->shown.clear();
        toasts->all.clear();
        podcasts->finishCheck(c.done);
        settle();
        EXPECT_EQ(notified(), c.notified) << c.name;
        EXPECT_EQ(toasts->texts(), c.toasted) << c.name;
    }
    // The failure list stays until closed, longer than a plain failure.
    ASSERT_FALSE(toasts->all.empty());
    // Reads the toast left by the last case of the table, which is the failure list; with another
    // case at the end these checks would look at the wrong toast.
    EXPECT_EQ(toasts->all.back().duration, 15s);
    EXPECT_TRUE(toasts->all.back().showCloseIcon);
    // A state that did not end a running check says nothing.
    notifier->shown.clear();
    // The previous state is null, so there is no step from running to ended, although the new
    // state does carry an episode.
    Q_EMIT podcasts->updatesChanged(nullptr, {.updates = {{u"https://a/feed"_s, episode}}});
    settle();
    EXPECT_TRUE(notified().isEmpty());
}

TEST_F(CommonHandlersTest, ALateAnswerForAGoneViewNotifiesNothing) {
    podcasts->holdLookup = true;
    podcasts->infos.insert(u"https://a/feed"_s, PodcastShortInfo{.name = u"Alpha"_s});
    // A widget of its own, because the fixture's view has to live until the end of the test while
    // this one is deleted halfway through.
    auto* shell = new QWidget;
    auto* own = new CommonHandlersAndCommandsMixin(shell, scope, toasts);
    own->registerCommonHandlers();
    podcasts->finishCheck({.updates = {{u"https://a/feed"_s, {Audio({.url = u"https://e"_s})}}}});
    EXPECT_EQ(podcasts->lookedUp, QStringList{u"https://a/feed"_s});
    // At this point the lookup has begun but has no answer, so the handler is suspended in the
    // middle of its work. Completing the gate after the deletion resumes it without a view, and it
    // must end there: neither touching the deleted objects nor showing the notification.
    delete shell;
    podcasts->lookupGate.complete();
    settle();
    EXPECT_TRUE(notifier->shown.empty());
}

TEST_F(CommonHandlersTest, PlayerErrorsAndMessages) {
    const Audio local({.path = u"/music/a.mp3"_s, .title = u"Local"_s});
    const Audio remote(
        {.url = u"https://radio/s"_s, .audioType = AudioType::radio, .title = u"Remote"_s});
    const QString remoteText =
        u"The player could not open or maintain to play remote media '%1'. Are you connected to "
        "the internet? If yes, this might be a server issue."_s;
    struct Case {
        const char* name;
        std::optional<Audio> current;
        std::exception_ptr error;
        QString text;
    };
    // The text depends on the error and, for some errors, on what is playing. A time-out gives the
    // remote text with the current title, even for a local file, and with an empty title when
    // nothing plays. An engine error gives that text only when the current audio is remote; for a
    // local file the engine's own words are shown. AudioFailedException brings its own title and
    // its own remote flag, so the current audio, deliberately of the other kind in these cases,
    // plays no part.
    const std::vector<Case> cases{
        {"a time-out on a local file", local, std::make_exception_ptr(PlayTimeoutException()),
         remoteText.arg(u"Local"_s)},
        {"a time-out with nothing playing", std::nullopt,
         std::make_exception_ptr(PlayTimeoutException()), remoteText.arg(QString())},
        {"a failing remote source", remote,
         std::make_exception_ptr(PlayerEngineErrorException(u"loading failed"_s)),
         remoteText.arg(u"Remote"_s)},
        {"a failing local file", local,
         std::make_exception_ptr(PlayerEngineErrorException(u"x: loading failed"_s)),
         u"x: loading failed"_s},
        // A failed audio names itself, whatever plays by now; never the engine's address.
        {"a file gone, the queue moved on", remote,
         std::make_exception_ptr(AudioFailedException(
             u"file:///music/Gone%20Song.mp3: loading failed"_s, u"Gone Song"_s, false)),
         u"The player could not open 'Gone Song': its file was moved, renamed or cannot be "
         "read."_s},
        {"a station answering 404", local,
         std::make_exception_ptr(
             AudioFailedException(u"http://s: loading failed"_s, u"Station"_s, true)),
         remoteText.arg(u"Station"_s)},
    };
    for (const auto& c : cases) {
        // Starts the handlers in the first round only. A second mixin would listen to the same
        // messages, and the check for exactly one toast would fail.
        if (!mixin) startHandlers();
        // Set before the error is published, because the toast is made during that call and takes
        // the title from here.
        static_cast<HandlersFakeCurrentAudio&>(scope.read(currentAudioManagerProvider))
            .set(c.current);
        toasts->all.clear();
        playerSays(AsyncValue<QString>::error(c.error));
        // Ends the test when the count is wrong, which also keeps the following lines from
        // indexing an empty list.
        ASSERT_EQ(toasts->all.size(), 1u) << c.name;
        EXPECT_EQ(toasts->all[0].text, c.text) << c.name;
        EXPECT_EQ(toasts->all[0].duration, 8s) << c.name;
        EXPECT_TRUE(toasts->all[0].showCloseIcon) << c.name;
    }
    toasts->all.clear();
    playerSays(AsyncValue<QString>::data(u"Good night"_s));
    playerSays(AsyncValue<QString>::data(u"Good night"_s));  // every message counts
    ASSERT_EQ(toasts->all.size(), 2u);
    EXPECT_EQ(toasts->all[0].text, u"Good night"_s);
    EXPECT_EQ(toasts->all[0].duration, 12s);
    EXPECT_FALSE(toasts->all[0].showCloseIcon);
}

TEST_F(CommonHandlersTest, PlayAnywhereProgressAndOutcome) {
    startHandlers();
    using State = AsyncValue<std::optional<PlayAnywhereResult>>;
    playAnywhereIs(State::loading());
    ASSERT_TRUE(toasts->shown);
    EXPECT_EQ(toasts->shown->text, u"Loading, please wait ..."_s);
    // Far longer than the other toasts, so it is the outcome that takes the loading toast away and
    // not its own time.
    EXPECT_EQ(toasts->shown->duration, 99s);
    EXPECT_TRUE(toasts->shown->showsProgress);

    // Success ends the loading toast at once.
    playAnywhereIs(State::data(
        PlayAnywhereResult({Audio({.path = u"/a.mp3"_s})}, {AudioPageType::album, u"7"_s})));
    EXPECT_FALSE(toasts->shown);

    // A failure replaces the loading toast.
    playAnywhereIs(State::loading());
    playAnywhereIs(State::error(std::make_exception_ptr(std::runtime_error("no such page"))));
    ASSERT_TRUE(toasts->shown);
    EXPECT_EQ(toasts->shown->text, u"no such page"_s);
    EXPECT_FALSE(toasts->shown->showsProgress);

    // A failure the player tells while a page starts stays on screen when the start ends, and
    // the player's failure is not told a second time.
    playAnywhereIs(State::loading());
    playerSays(AsyncValue<QString>::error(std::make_exception_ptr(
        AudioFailedException(u"http://s: loading failed"_s, u"S"_s, true))));
    // A copy, since `shown` may be replaced or emptied by the next state; its text is compared
    // once the start has ended.
    const std::optional<BackgroundToast> failure = toasts->shown;
    ASSERT_TRUE(failure);
    // One station with a uuid is a success, and a success normally clears the toast. Here the
    // loading toast has already been replaced by the player's failure, so clearing would wipe out
    // a message the user has yet to read.
    playAnywhereIs(State::data(PlayAnywhereResult({Audio({.url = u"http://s"_s,
                                                          .audioType = AudioType::radio,
                                                          .title = u"S"_s,
                                                          .uuid = u"x-404"_s})},
                                                  {AudioPageType::radio, u"x-404"_s})));
    ASSERT_TRUE(toasts->shown);
    EXPECT_EQ(toasts->shown->text, failure->text);
    playAnywhereIs(State::loading());
    playerSays(AsyncValue<QString>::error(std::make_exception_ptr(PlayTimeoutException())));
    // Counted after the player has told its failure. The same kind of error then arrives as the
    // outcome of the start, and the number must not grow.
    const std::size_t told = toasts->all.size();
    playAnywhereIs(State::error(std::make_exception_ptr(PlayTimeoutException())));
    EXPECT_EQ(toasts->all.size(), told);
    EXPECT_EQ(toasts->shown->text, toasts->all.back().text);
    // Drops whatever the earlier radio result counted, so the checks below see only the clicks of
    // the stations that follow.
    clicks->clicked.clear();
    playAnywhereIs(State::loading());

    // A station found by uuid is counted; anything else for a radio page is "not found".
    const Audio station({.audioType = AudioType::radio, .title = u"S"_s, .uuid = u"uuid-1"_s});
    playAnywhereIs(State::data(PlayAnywhereResult({station}, {AudioPageType::radio, u"uuid-1"_s})));
    EXPECT_EQ(clicks->clicked, QStringList{u"uuid-1"_s});
    EXPECT_FALSE(toasts->shown);
    // Neither result is a single station with a uuid: the first has no uuid to count, the second
    // holds two stations. Both end in the "not found" text, and the number of clicks stays at one.
    const Audio noUuid({.audioType = AudioType::radio, .title = u"S"_s});
    playAnywhereIs(State::data(PlayAnywhereResult({noUuid}, {AudioPageType::radio, u"x"_s})));
    playAnywhereIs(
        State::data(PlayAnywhereResult({station, station}, {AudioPageType::radio, u"y"_s})));
    EXPECT_EQ(clicks->clicked.size(), 1);
    // Takes the last two texts only, so the check does not depend on how many toasts the earlier
    // parts of the test have left in the history.
    EXPECT_EQ(toasts->texts().mid(toasts->texts().size() - 2),
              (QStringList{u"Sorry, no stations found with this search query"_s,
                           u"Sorry, no stations found with this search query"_s}));
}

TEST_F(CommonHandlersTest, TheCleanUpListsItsFeedsAndOffersToCopyItsError) {
    startHandlers();
    // Neither the start of a clean-up nor one that removed nothing gives a toast; only a list with
    // feeds in it does.
    podcasts->cleanState(PodcastCleanState::loading());
    podcasts->cleanState(PodcastCleanState::data(QStringList{}));
    EXPECT_TRUE(toasts->all.empty());

    podcasts->cleanState(
        PodcastCleanState::data(QStringList{u"https://a/feed"_s, u"https://b/feed"_s}));
    ASSERT_EQ(toasts->all.size(), 1u);
    EXPECT_EQ(
        toasts->all[0].text,
        u"Cleaned up episodes of unsubscribed podcast: \n1. https://a/feed\n2. https://b/feed"_s);
    EXPECT_EQ(toasts->all[0].duration, 10s);

    podcasts->cleanState(
        PodcastCleanState::error(std::make_exception_ptr(std::runtime_error("disk <full>"))));
    ASSERT_EQ(toasts->all.size(), 2u);
    // A reference into the vector of toasts. Another toast could move the elements and leave it
    // dangling, so no new state is published while it is in use.
    const auto& failed = toasts->all[1];
    EXPECT_EQ(failed.text, u"disk <full>"_s);
    EXPECT_EQ(failed.duration, 15s);
    EXPECT_TRUE(failed.showCloseIcon);
    ASSERT_TRUE(failed.action);
    EXPECT_EQ(failed.action->label, u"📋"_s);
    // Runs the button's callback directly. The clipboard must hold the error text exactly as it
    // was, with its angle brackets unescaped.
    failed.action->onPressed();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"disk <full>"_s);
}

// Titles, names and server texts are shown as written, never as markup.
TEST_F(CommonHandlersTest, OutsideTextsStayPlainInToastsAndNotifications) {
    const QString title = u"<b>Bold</b> &amp; more"_s;
    // The recording sink keeps texts but makes no widgets, and the text format can only be checked
    // on a real label. This test therefore builds its mixin with the sink that draws in the
    // window.
    toasts.reset();
    mixin = new CommonHandlersAndCommandsMixin(&view, scope, std::make_shared<WindowToastSink>());
    mixin->registerCommonHandlers();
    podcasts->download(DownloadStatus::completed, u"https://f/1.mp3"_s, title);
    const auto shown = BuildContextX::toasts(&view);
    ASSERT_EQ(shown.size(), 1);
    // findChild() searches only below the content widget, so when the content is itself the label,
    // the cast on the next line finds it.
    auto* label = shown.first()->content()->findChild<QLabel*>();
    if (!label) label = qobject_cast<QLabel*>(shown.first()->content());
    ASSERT_NE(label, nullptr);
    // A label's default format guesses from the text and would take this title for markup: the
    // tags would vanish and `&amp;` would turn into an ampersand.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), u"Download finished: "_s + title);

    // The loading toast's text too.
    using State = AsyncValue<std::optional<PlayAnywhereResult>>;
    playAnywhereIs(State::loading());
    const auto loading = BuildContextX::toasts(&view);
    // Still one toast: the loading toast has taken the place of the finished download.
    ASSERT_EQ(loading.size(), 1);
    auto* loadingLabel = loading.first()->content()->findChild<QLabel*>();
    ASSERT_NE(loadingLabel, nullptr);
    EXPECT_EQ(loadingLabel->textFormat(), Qt::PlainText);

    podcasts->infos.insert(u"https://a/feed"_s, PodcastShortInfo{.name = title});
    podcasts->finishCheck({.updates = {{u"https://a/feed"_s, {Audio({.url = u"https://e"_s})}}}});
    settle();
    ASSERT_EQ(notifier->shown.size(), 1u);
    EXPECT_EQ(notifier->shown[0].title, u"New episode available: "_s + title);
    EXPECT_TRUE(notifier->shown[0].body.isEmpty());
}

TEST_F(CommonHandlersTest, ANotificationHasANewIdentifierAndSoundAndNeverFails) {
    NotificationsService service(notifier);
    awaitSync(service.notify(u"a"_s));
    awaitSync(service.notify(u"b"_s));
    ASSERT_EQ(notifier->shown.size(), 2u);
    // A text that is not a valid identifier parses to a null QUuid, so the null check also covers
    // the format. The version check then asks for a random one, which is what makes two
    // notifications differ.
    const QUuid first(notifier->shown[0].identifier);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.version(), QUuid::Random);
    EXPECT_NE(notifier->shown[0].identifier, notifier->shown[1].identifier);
    EXPECT_FALSE(notifier->shown[0].silent);

    // Capturing starts before both failures, so the two warnings expected at the end are one for
    // the exception and one for the time-out.
    LogCapture logs;
    notifier->fail = true;
    EXPECT_NO_THROW(awaitSync(service.notify(u"c"_s)));
    notifier->fail = false;

    // A server that never answers is given up after the time-out.
    notifier->hang = true;
    auto pending = startFuture(service.notify(u"d"_s));
    // Stops one millisecond short of the limit to show that the call is still waiting; the next
    // millisecond reaches the limit exactly, and that must be enough to end it.
    clock.advance(NotificationsService::timeout - 1ms);
    EXPECT_FALSE(pending.isCompleted());
    clock.advance(1ms);
    settle();
    EXPECT_TRUE(pending.isCompleted());
    EXPECT_EQ(logs.messages(ReportType::warning).size(), 2u);
    // The fake's own coroutine is still suspended although the service has given up on it. Opening
    // the gate lets it run to its end before the test is over.
    notifier->gate.complete();
    settle();
}

TEST_F(CommonHandlersTest, StartUpCommandsRunOnceAfterTheFirstFrameWithoutWaiting) {
    auto notes = std::make_shared<HandlersFakeStartUpNotes>(package);
    ServiceRegistry::instance().registerInstance<StartUpNotes>(notes);
    int restores = 0;
    auto restore = std::make_shared<SecureBookmarkRestore>();
    Completer<void> restoreGate;
    // A coroutine lambda reaches its captures through the lambda object, so that object has to
    // outlive the suspension. `restore` holds it until the end of the test, as do the counter and
    // the gate it refers to.
    restore->restore = [&restores, &restoreGate]() -> QCoro::Task<void> {
        ++restores;
        auto restored = restoreGate.future();  // a restore that does not end
        co_await restored;
    };
    ServiceRegistry::instance().registerInstance<SecureBookmarkRestore>(restore);

    mixin = CommonHandlersAndCommandsMixin::install(&view, scope);
    // install() has already scheduled the commands, as the later installs without this call show.
    // The extra call must not run them a second time: one clean-up and one restore are expected.
    mixin->callCommonCommands();
    EXPECT_TRUE(podcasts->cleans.empty());  // not before the frame
    settle();
    EXPECT_EQ(podcasts->cleans, std::vector<bool>{true});
    EXPECT_EQ(restores, 1);

    // Both notes are open at once, the special notes on top; the clean-up and the restore
    // have not ended.
    auto overlays = ModalOverlay::openOverlays(&view);
    ASSERT_EQ(overlays.size(), 2);
    for (auto* overlay : overlays) EXPECT_TRUE(overlay->isVisible());
    auto* patch = qobject_cast<ConfirmationDialogView*>(overlays[0]->card());
    auto* special = qobject_cast<ConfirmationDialogView*>(overlays[1]->card());
    // A card of another type would make a cast return null, so both are checked before their
    // headings and buttons are used.
    ASSERT_TRUE(patch && special);
    EXPECT_EQ(patch->heading(), u"Patch notes"_s);
    EXPECT_EQ(special->heading(), u"Special notes for 3.0.0"_s);
    EXPECT_FALSE(special->cancelButton());
    EXPECT_FALSE(overlays[1]->barrierDismissible());
    ASSERT_TRUE(special->confirmButton());
    EXPECT_EQ(special->confirmButton()->text(), u"OK"_s);

    // The special notes lie on top, so they are confirmed first. Each button stores the version
    // for its own notes, which is what keeps both from opening again after the next install.
    special->confirmButton()->click();
    patch->confirmButton()->click();
    settle();
    EXPECT_TRUE(ModalOverlay::openOverlays(&view).isEmpty());
    EXPECT_EQ(notes->specialDisposedFor, u"3.0.0"_s);

    // A new content view runs the commands again; the notes stay dismissed.
    delete mixin;
    mixin = CommonHandlersAndCommandsMixin::install(&view, scope);
    settle();
    // Each install starts a clean-up and a restore of its own, even though the earlier ones are
    // still held at their gates.
    EXPECT_EQ(podcasts->cleans.size(), 2u);
    EXPECT_EQ(restores, 2);
    EXPECT_TRUE(ModalOverlay::openOverlays(&view).isEmpty());

    // Until the version changes: this one has patch notes only.
    package->version = u"3.0.1"_s;
    delete mixin;
    mixin = CommonHandlersAndCommandsMixin::install(&view, scope);
    settle();
    overlays = ModalOverlay::openOverlays(&view);
    // The new version matches neither stored dismissal, but specialNotes() has no text for it, so
    // only the patch notes open.
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_EQ(qobject_cast<ConfirmationDialogView*>(overlays[0]->card())->heading(),
              u"Patch notes"_s);
    // Lets the clean-ups and restores held since the installs go on while the local gate and
    // counter they use still exist.
    restoreGate.complete();
    podcasts->cleanGate.complete();
}

TEST_F(CommonHandlersTest, WithoutItsFeaturesEachHandlerStaysIdle) {
    // Undoes what SetUp() registered, so the handlers find no podcast events, station clicks or
    // notes. The fake still emits its download, but nobody listens. install() is given no sink
    // here, so the check looks for toasts in the view and not in the recording sink.
    ServiceRegistry::instance().reset();
    mixin = CommonHandlersAndCommandsMixin::install(&view, scope);
    settle();
    podcasts->download(DownloadStatus::completed, u"https://f/1.mp3"_s, u"One"_s);
    EXPECT_TRUE(BuildContextX::toasts(&view).isEmpty());
    EXPECT_TRUE(ModalOverlay::openOverlays(&view).isEmpty());
    EXPECT_TRUE(podcasts->cleans.empty());
}

}  // namespace

// A download manager that has nothing to do: it gets empty dependencies, and its build() gives an
// empty state at once. The real podcast events can then read the downloads provider without any
// download machinery behind it.
class HandlersIdleDownloads : public DownloadManager {
public:
    HandlersIdleDownloads() : DownloadManager({}, {}) {}

protected:
    QCoro::Task<DownloadManagerState> build(Ref&) override { co_return DownloadManagerState{}; }
};

TEST_F(CommonHandlersTest, TheRealPodcastManagersReachTheHandlers) {
    PodcastFixture pf;
    auto& registry = ServiceRegistry::instance();
    registry.registerInstance<PodcastService>(pf.service);
    scope.overrideWith(downloadManagerProvider,
                       [] { return std::make_unique<HandlersIdleDownloads>(); });
    // Takes the place of the fake from SetUp(), so it has to come before startHandlers(), when the
    // handlers connect to the registered events.
    registry.registerInstance<PodcastBackgroundEvents>(
        std::make_shared<ScopePodcastBackgroundEvents>(scope));
    // Builds a feed with a single episode. Both values go in with one arg() call, which fills the
    // two places in one pass, so a percent sign in the title could not be mistaken for a place of
    // its own.
    const auto feed = [](const QString& title, const QString& episode) {
        return LoopbackResponse::xml(
            uR"(<?xml version="1.0"?><rss version="2.0"><channel>
<title>%1</title><item><title>E</title><enclosure url="%2" type="audio/mpeg" length="1"/>
</item></channel></rss>)"_s.arg(title, episode)
                .toUtf8());
    };
    QStringList feeds;
    for (const char* name : {"A show", "B show", "C show"}) {
        const QString title = QString::fromUtf8(name);
        const QString path = u"/"_s + title.left(1) + u".xml"_s;
        pf.server.on("GET", path, feed(title, u"https://m.test/"_s + title.left(1) + u"1.mp3"_s));
        feeds << pf.feedUrl(path);
        // Fetching a feed stores its podcast without subscribing to it. "A show" is served at
        // /A.xml with the episode A1.mp3, and likewise for B and C. Only A and B are subscribed
        // below, which leaves C for the clean-up.
        awaitSync(pf.service->findEpisodes(feeds.last(), false));
    }
    for (const QString& subscribed : feeds.mid(0, 2))
        awaitSync(pf.dao->setPodcastSubscription(subscribed, true));
    // The server changes its answers after the first fetch: A now offers A2.mp3, which the store
    // does not know, and B is gone. One check thus gives both a new episode and a failed feed.
    pf.server.on("GET", u"/A.xml"_s, feed(u"A show"_s, u"https://m.test/A2.mp3"_s));
    pf.server.on("GET", u"/B.xml"_s, LoopbackResponse::withStatus(404));
    startHandlers();

    awaitSync(scope.read(podcastUpdatesManagerProvider).run({PodcastUpdateType::update, {}}));
    // The podcast's name comes from the store.
    ASSERT_TRUE(waitUntil([&] { return !notifier->shown.empty(); }));
    // Only A is told: B failed, and C is not subscribed, so its feed brings no news.
    EXPECT_EQ(notified(), QStringList{u"New episode available: A show"_s});
    ASSERT_EQ(toasts->all.size(), 1u);
    EXPECT_EQ(toasts->all[0].text, u"Checking for updates failed for:\n1. B show: "_s +
                                       AppLocalizations::of().podcastEpisodesNotFound());
    EXPECT_EQ(toasts->all[0].duration, 15s);

    // The start-up clean-up deletes the podcast only looked at.
    mixin->callCommonCommands();
    // The failure list is the first toast, so the second one is the message of the clean-up. It
    // arrives only after the store has been worked through, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return toasts->all.size() == 2; }));
    EXPECT_EQ(toasts->all[1].text,
              u"Cleaned up episodes of unsubscribed podcast: \n1. "_s + feeds[2]);
    // The toast alone would not prove the deletion; the store must have no entry left for C's
    // feed.
    EXPECT_FALSE(awaitSync(pf.dao->getPodcastData(feeds[2])));
}
