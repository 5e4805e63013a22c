/*
 * Fills the plugin registry in one fixed order, taking each key by its index in the list from
 * platformPluginKeys(). Four plugins depend on the session bus (media controls, notifications,
 * accent colour and wake lock), and these go through attempt(), which registers a fallback under
 * the same key when the real one throws. The others are registered directly. The screen info
 * object is made first because it is both registered and handed to the window manager.
 */
#include "register_platform_plugins.h"

#include "platform/logger.h"
#include "platform/plugins/noop_media_session.h"
#include "platform/plugins/platform_plugins.h"
#include "plugins/app_package_info.h"
#include "plugins/desktop_url_opener.h"
#include "plugins/freedesktop_notifier.h"
#include "plugins/gl_video_output.h"
#include "plugins/image_cache_folder.h"
#include "plugins/json_preferences.h"
#include "plugins/mpris_media_session.h"
#include "plugins/noop_notifier.h"
#include "plugins/noop_wake_lock.h"
#include "plugins/null_audio_session.h"
#include "plugins/path_bookmarks.h"
#include "plugins/portal_system_appearance.h"
#include "plugins/qt_file_drop.h"
#include "plugins/qt_file_picker.h"
#include "plugins/qt_file_selector.h"
#include "plugins/qt_screen_info.h"
#include "plugins/qt_window_manager.h"
#include "plugins/screen_saver_wake_lock.h"

#include <QDBusConnection>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
const QString tag = u"registerPlatformPlugins"_s;

// Runs one registration; a failure is logged once and the plugin's no-op takes its place.
void attempt(const QString& key, const std::function<void()>& registration,
             const std::function<void()>& fallback) {
    // The first handler can add the exception's own text to the log; the second catches whatever
    // is thrown that is not a std::exception and can only name the key.
    try {
        registration();
        return;
    } catch (const std::exception& e) {
        Logger::w(u"Platform plugin "_s + key + u" unavailable, it will do nothing: "_s +
                      QString::fromUtf8(e.what()),
                  tag);
    } catch (...) {
        Logger::w(u"Platform plugin "_s + key + u" unavailable, it will do nothing"_s, tag);
    }
    // Reached only after a failure, since a success returns inside the try block. It runs outside
    // that block, so an exception from the fallback itself goes to the caller.
    fallback();
}

// sessionBus() returns a connection object even when there is no bus to talk to. The check turns
// that state into an exception, which is the only kind of failure attempt() reacts to.
QDBusConnection sessionBusOrThrow() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) throw std::runtime_error("no D-Bus session bus");
    return bus;
}
}  // namespace

// The position of a key is what registerPlatformPlugins() relies on: k[5] is "notifications" and
// k[15] is "wake_lock". A key inserted in the middle would shift those after it onto the wrong
// plugins, so the indices there have to change together with this list. The static is built on the
// first call, and the returned reference stays valid after it.
const QStringList& platformPluginKeys() {
    static const QStringList keys{u"media_controls"_s,     u"audio_session"_s,
                                  u"file_drop"_s,          u"file_picker"_s,
                                  u"file_selector"_s,      u"notifications"_s,
                                  u"secure_bookmarks"_s,   u"video_output_libraries"_s,
                                  u"video_output"_s,       u"package_info"_s,
                                  u"screen_info"_s,        u"preferences"_s,
                                  u"sqlite_image_cache"_s, u"accent_color"_s,
                                  u"url_opener"_s,         u"wake_lock"_s,
                                  u"window_manager"_s};
    return keys;
}

void registerPlatformPlugins(PlatformPlugins& plugins, QMainWindow* window) {
    const QStringList& k = platformPluginKeys();
    auto screens = std::make_shared<QtScreenInfo>();

    // attempt() runs its lambdas before it returns, so they can capture the locals by reference.
    attempt(
        k[0],
        [&] {
            // The bus check and registerOn() both come before registerPlugin(), so if either
            // throws, nothing has been registered under k[0] yet when the fallback takes the key.
            std::shared_ptr<MediaSessionPlugin> session =
                MprisMediaSession::registerOn(sessionBusOrThrow());
            plugins.registerPlugin<MediaSessionPlugin>(k[0], session);
        },
        [&] {
            plugins.registerPlugin<MediaSessionPlugin>(k[0], std::make_shared<NoopMediaSession>());
        });
    plugins.registerPlugin<AudioSessionPlugin>(k[1], std::make_shared<NullAudioSession>());
    plugins.registerPlugin<FileDropPlugin>(k[2], std::make_shared<QtFileDrop>());
    plugins.registerPlugin<FilePickerPlugin>(k[3], std::make_shared<QtFilePicker>());
    plugins.registerPlugin<FileSelectorPlugin>(k[4], std::make_shared<QtFileSelector>());
    attempt(
        k[5],
        [&] {
            plugins.registerPlugin<NotificationsPlugin>(
                k[5], std::make_shared<FreedesktopNotifier>(sessionBusOrThrow()));
        },
        [&] {
            plugins.registerPlugin<NotificationsPlugin>(k[5], std::make_shared<NoopNotifier>());
        });
    plugins.registerPlugin<BookmarksPlugin>(k[6], std::make_shared<PathBookmarks>());
    // libmpv is linked directly: the key keeps its place, nothing is registered.
    plugins.registerKey(k[7]);
    plugins.registerPlugin<VideoOutputPlugin>(k[8], std::make_shared<GlVideoOutput>());
    plugins.registerPlugin<PackageInfoPlugin>(k[9], std::make_shared<AppPackageInfo>());
    plugins.registerPlugin<ScreenInfoPlugin>(k[10], screens);
    plugins.registerPlugin<PreferencesPlugin>(k[11], std::make_shared<JsonPreferences>());
    plugins.registerPlugin<ImageCacheDbPlugin>(k[12], std::make_shared<ImageCacheFolder>());
    // The accent colour (and the dark preference) of the desktop's settings portal.
    attempt(
        k[13],
        [&] {
            // Called only for its exception: the connection is dropped, as PortalSystemAppearance
            // takes none. Without this line a missing bus would not lead to the fallback here.
            sessionBusOrThrow();
            plugins.registerPlugin<SystemAppearance>(k[13],
                                                     std::make_shared<PortalSystemAppearance>());
        },
        // The palette's dark preference still serves; no accent.
        [&] {
            plugins.registerPlugin<SystemAppearance>(k[13], std::make_shared<SystemAppearance>());
        });
    plugins.registerPlugin<UrlOpenerPlugin>(k[14], std::make_shared<DesktopUrlOpener>());
    attempt(
        k[15],
        [&] {
            plugins.registerPlugin<WakeLockPlugin>(
                k[15], std::make_shared<ScreenSaverWakeLock>(sessionBusOrThrow()));
        },
        [&] { plugins.registerPlugin<WakeLockPlugin>(k[15], std::make_shared<NoopWakeLock>()); });
    // Shares the object registered under k[10], so the window manager and the users of that plugin
    // work with the same screen information.
    plugins.registerPlugin<WindowManagerPlugin>(k[16],
                                                std::make_shared<QtWindowManager>(window, screens));
}
