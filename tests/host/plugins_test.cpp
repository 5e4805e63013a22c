/*
 * Tests the desktop plugins on three levels: registration without a session bus, single plugins on
 * their own, and the D-Bus ones on a private bus. The common rule is that a missing service costs
 * a logged warning and a feature, not an exception. The window manager's tests run against a real
 * window whose events the fixture records. Where a D-Bus object lives in this same thread, calls
 * to it are asynchronous, since its answer needs the event loop.
 */
#include "common/view/theme/system_appearance.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/audio_session_plugin.h"
#include "platform/plugins/bookmarks_plugin.h"
#include "platform/plugins/file_drop_plugin.h"
#include "platform/plugins/file_picker_plugin.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/image_cache_db_plugin.h"
#include "platform/plugins/media_session_plugin.h"
#include "platform/plugins/noop_media_session.h"
#include "platform/plugins/notifications_plugin.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/preferences_plugin.h"
#include "platform/plugins/screen_info_plugin.h"
#include "platform/plugins/url_opener_plugin.h"
#include "platform/plugins/video_output_plugin.h"
#include "platform/plugins/wake_lock_plugin.h"
#include "platform/plugins/window_manager_plugin.h"
#include "plugins/desktop_url_opener.h"
#include "plugins/freedesktop_notifier.h"
#include "plugins/mpris_media_session.h"
#include "plugins/path_bookmarks.h"
#include "plugins/portal_system_appearance.h"
#include "plugins/qt_file_drop.h"
#include "plugins/qt_file_selector.h"
#include "plugins/qt_screen_info.h"
#include "plugins/qt_window_manager.h"
#include "plugins/screen_saver_wake_lock.h"
#include "private_bus.h"
#include "register_platform_plugins.h"
#include "support/log_capture.h"
#include "support/wait.h"

#include <QCloseEvent>
#include <QDBusInterface>
#include <QDBusReply>
#include <QMainWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HostPluginsTest, WithoutASessionBusAllSeventeenRegisterAndTheDBusOnesDoNothing) {
    LogCapture logs;
    PlatformPlugins plugins;
    QMainWindow window;
    registerPlatformPlugins(plugins, &window);
    // The keys must match the declared list exactly, so a plugin added on one side only fails
    // here; the count below also catches a change made on both.
    EXPECT_EQ(plugins.keys(), platformPluginKeys());
    EXPECT_EQ(plugins.keys().size(), 17);
    EXPECT_TRUE(plugins.has<AudioSessionPlugin>());
    EXPECT_TRUE(plugins.has<FileDropPlugin>());
    EXPECT_TRUE(plugins.has<FilePickerPlugin>());
    EXPECT_TRUE(plugins.has<FileSelectorPlugin>());
    EXPECT_TRUE(plugins.has<BookmarksPlugin>());
    EXPECT_TRUE(plugins.has<VideoOutputPlugin>());
    EXPECT_TRUE(plugins.has<PackageInfoPlugin>());
    EXPECT_TRUE(plugins.has<ScreenInfoPlugin>());
    EXPECT_TRUE(plugins.has<PreferencesPlugin>());
    EXPECT_TRUE(plugins.has<ImageCacheDbPlugin>());
    EXPECT_TRUE(plugins.has<UrlOpenerPlugin>());
    EXPECT_TRUE(plugins.has<WindowManagerPlugin>());
    // The four D-Bus plugins: one warning each, then a stand-in.
    for (const QString& key :
         {u"media_controls"_s, u"notifications"_s, u"accent_color"_s, u"wake_lock"_s})
        EXPECT_EQ(logs.count(ReportType::warning, u"Platform plugin "_s + key + u" unavailable"_s),
                  1)
            << key.toStdString();
    EXPECT_NE(dynamic_cast<NoopMediaSession*>(plugins.get<MediaSessionPlugin>().get()), nullptr);
    awaitSync(plugins.get<NotificationsPlugin>()->show({.title = u"t"_s, .body = u"b"_s}));
    auto wakeLock = plugins.get<WakeLockPlugin>();
    awaitSync(wakeLock->enable());
    // enable() succeeds as a call, but the lock must not claim to hold anything.
    EXPECT_FALSE(wakeLock->enabled());
    EXPECT_FALSE(plugins.get<SystemAppearance>()->accentColor().has_value());
    EXPECT_FALSE(plugins.get<VideoOutputPlugin>()->canRenderVideo());  // offscreen
    // The plugins were registered with a pointer to the window, and locals are destroyed in
    // reverse order, window first. Resetting here lets the registry drop them while the window
    // still exists.
    plugins.reset();
}

TEST(HostPluginsTest, SmallLayers) {
    QMimeData drop;
    // Only local files are kept, in the order of the drop: the web address in the middle falls
    // out, and the space in the last path stays a plain space.
    drop.setUrls({QUrl::fromLocalFile(u"/music/a.mp3"_s), QUrl(u"https://example.org/b.mp3"_s),
                  QUrl::fromLocalFile(u"/music/c d.flac"_s)});
    EXPECT_EQ(QtFileDrop().localPaths(drop),
              (QStringList{u"/music/a.mp3"_s, u"/music/c d.flac"_s}));

    PathBookmarks bookmarks;
    const QString home = QDir::homePath();
    // A round trip: the bytes minted for the home folder have to resolve to the same absolute
    // path, not stale and with access started.
    const QByteArray bookmark = awaitSync(bookmarks.mint(home)).bookmark;
    const ResolvedBookmark resolved = awaitSync(bookmarks.resolve(u"label"_s, bookmark));
    EXPECT_EQ(resolved.path, QFileInfo(home).absoluteFilePath());
    EXPECT_TRUE(resolved.accessStarted);
    EXPECT_FALSE(resolved.stale);
    // An empty bookmark is an error; it does not resolve to an empty path.
    EXPECT_THROW(awaitSync(bookmarks.resolve(u"label"_s, {})), BookmarkPluginException);

    // Only web and mail addresses leave the application.
    DesktopUrlOpener opener;
    EXPECT_FALSE(opener.openUrl(QUrl(u"file:///usr/bin/true"_s)));
    EXPECT_FALSE(opener.openUrl(QUrl(u"smb://host/share"_s)));
}

// The fixture is itself the window listener and writes down the callbacks in the order they come.
class QtWindowManagerTest : public ::testing::Test, public WindowListener {
protected:
    void onWindowResized() override { events << u"resized"_s; }
    void onWindowMaximize() override { events << u"maximize"_s; }
    void onWindowUnmaximize() override { events << u"unmaximize"_s; }
    void onWindowEnterFullScreen() override { events << u"enterFullScreen"_s; }
    void onWindowLeaveFullScreen() override { events << u"leaveFullScreen"_s; }
    void onWindowClose() override { events << u"close"_s; }

    QStringList events;
};

TEST_F(QtWindowManagerTest, ClosingIsInterceptedSizesAreClampedAndDestroyQuits) {
    // On the heap because destroy() deletes the window, as the end of the test checks.
    auto* window = new QMainWindow;
    int quits = 0;
    // Quitting is replaced by a counter, so that the test process survives it; 20 ms is the delay
    // before a resize is reported.
    QtWindowManager manager(
        window, std::make_shared<QtScreenInfo>(), [&] { ++quits; }, std::chrono::milliseconds(20));
    manager.addListener(this);
    manager.setMinimumSize({500, 700});
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    manager.setPreventClose(true);
    // A prevented close is refused and the window stays, but the listener still hears of it and
    // can decide what to do.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(events, QStringList{u"close"_s});

    const QRect screen = QtScreenInfo().availableGeometries().first();
    // Too large on purpose. The size is cut to the screen, but the minimum wins where the screen
    // is smaller: on one 600 high the limit is max(600, 700), so the height must be exactly 700.
    manager.setSize({screen.width() + 2000, screen.height() + 2000});
    EXPECT_LE(window->width(), std::max(screen.width(), 500));
    EXPECT_LE(window->height(), std::max(screen.height(), 700));
    EXPECT_GE(window->height(), 700);
    // Waits for the delayed report of this resize, so that it can't arrive after the list is
    // cleared and be taken for one caused by maximising.
    ASSERT_TRUE(waitUntil([&] { return events.contains(u"resized"_s); }, std::chrono::seconds(2)));

    events.clear();
    manager.maximize();
    ASSERT_TRUE(waitUntil([&] { return events.contains(u"maximize"_s); }, std::chrono::seconds(2)));
    // Not a wait for the code: a resize is reported 20 ms after it settles (a real timer),
    // so showing that none is reported takes longer than that.
    QTest::qWait(60);
    // Maximising resizes the window too, but that is no resize of the normal size.
    EXPECT_FALSE(events.contains(u"resized"_s));

    // Becomes null when the window is deleted, which the raw pointer could not show.
    QPointer<QMainWindow> alive(window);
    manager.destroy();
    (void)waitUntil([&] { return quits == 1 && !alive; }, std::chrono::seconds(2));
    // The wait's own result is dropped; these two checks tell which half is missing, the quit or
    // the deletion.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(alive.isNull());
    // After destroy() the manager has no window left, and using it throws.
    EXPECT_THROW(manager.hide(), std::runtime_error);
}

TEST(HostDBusTest, MprisAnswersOnTheBus) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection ours = bus.connect(u"mpris-owner"_s);
    ASSERT_TRUE(ours.isConnected());
    auto session = MprisMediaSession::registerOn(ours);

    QDBusConnection peer = bus.connect(u"mpris-peer"_s);
    // Plain messages, not QDBusInterface: its introspection would block on our own thread.
    const auto call = [&](const QString& interface, const QString& method) {
        return QDBusMessage::createMethodCall(MprisMediaSession::defaultServiceName(),
                                              MprisMediaSession::objectPath(), interface, method);
    };
    QDBusMessage get = call(u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << u"org.mpris.MediaPlayer2.Player"_s << u"PlaybackStatus"_s;
    // The adaptors answer from this thread's event loop: call asynchronously and wait.
    QString answer;
    // Has no parent; it deletes itself once the reply is handled.
    auto* watcher = new QDBusPendingCallWatcher(peer.asyncCall(get));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QDBusVariant> reply = *w;
        // An error's text is stored as the answer too, so a failed call ends the wait and shows up
        // in the comparison below.
        answer = reply.isValid() ? reply.value().variant().toString() : reply.error().message();
        w->deleteLater();
    });
    ASSERT_TRUE(waitUntil([&] { return !answer.isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(answer, u"Stopped"_s);

    session->setPlaybackState({.canPlay = true, .canPause = true});
    // Has to be listening before the call goes out. The reply to PlayPause is not looked at;
    // wait() runs the event loop in which the adaptor takes the call and emits the signal.
    QSignalSpy playPause(session.get(), &MediaSessionPlugin::playPauseRequested);
    peer.asyncCall(call(u"org.mpris.MediaPlayer2.Player"_s, u"PlayPause"_s));
    EXPECT_TRUE(playPause.wait(5000));
}

// Here the bus works but nobody owns the two services' names, the other way for these plugins to
// find themselves alone.
TEST(HostDBusTest, NotifierAndWakeLockWithoutTheirServicesOnlyWarn) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    LogCapture logs;
    QDBusConnection connection = bus.connect(u"services"_s);
    FreedesktopNotifier notifier(connection);
    awaitSync(notifier.setUp(u"org.brimwell.Tavelune"_s));
    EXPECT_EQ(notifier.appName(), u"org.brimwell.Tavelune"_s);
    awaitSync(notifier.show({.title = u"New episode"_s, .body = u"<b>x</b>"_s}));
    ScreenSaverWakeLock wakeLock(connection);
    awaitSync(wakeLock.enable());
    // A request that failed must not leave the lock marked as held.
    EXPECT_FALSE(wakeLock.enabled());
    // Exactly one warning for each plugin: the failure is reported, and not repeated.
    EXPECT_EQ(logs.count(ReportType::warning, u"Notification not shown"_s), 1);
    EXPECT_EQ(logs.count(ReportType::warning, u"The screen may go dark"_s), 1);
}

TEST(HostPluginsTest, InDebugBuildsTheFolderDialogIsAnsweredByItsTestVariable) {
#ifdef NDEBUG
    // The skip returns from the test, so nothing below it runs in a release build.
    GTEST_SKIP() << "release builds have no dialog answers";
#endif
    QtFileSelector selector;
    // The answer comes from the environment, so no dialog opens and nobody has to close one.
    qputenv(QtFileSelector::testAnswerVariable, "/music/chosen");
    EXPECT_EQ(awaitSync(selector.getDirectoryPath()), std::optional<QString>(u"/music/chosen"_s));
    // Empty: the dialog was cancelled.
    qputenv(QtFileSelector::testAnswerVariable, "");
    EXPECT_EQ(awaitSync(selector.getDirectoryPath()), std::nullopt);
    // The variable belongs to the whole process; left set, it would answer the folder dialogs of
    // later tests.
    qunsetenv(QtFileSelector::testAnswerVariable);
}

TEST(PortalSystemAppearanceTest, PortalValues) {
    PortalSystemAppearance portal;  // tests run without a session bus
    EXPECT_FALSE(portal.hasPortal());
    int changes = 0;
    QObject::connect(&portal, &SystemAppearance::changed, [&] { ++changes; });
    // The values are applied directly, as no portal is there to send them: 1 asks for dark, 2 does
    // not.
    portal.applyColorScheme(1);
    EXPECT_TRUE(portal.prefersDark());
    portal.applyColorScheme(2);
    EXPECT_FALSE(portal.prefersDark());
    portal.applyAccent(1.0, 0.0, 0.0);
    EXPECT_EQ(portal.accentColor(), QColor(Qt::red));
    portal.applyAccent(2.0, 0.0, 0.0);  // out of range: the portal's "no accent"
    EXPECT_FALSE(portal.accentColor().has_value());
    // Four calls, four changes: dark on, dark off, accent set, accent cleared.
    EXPECT_EQ(changes, 4);
}

}  // namespace
