/*
 * Stands in for the platform plugins while the app starts, without a real window, notification or
 * package lookup. The window fake writes requests as strings into one list, in the order they
 * arrive, and keeps a little state that its getters answer from. Tests compare positions in that
 * list and play the window system's part through the send functions, which reach the registered
 * listeners. The preferences fake loads a real store from a file, or fails on demand.
 */
#pragma once

#include "platform/plugins/notifications_plugin.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/preferences_plugin.h"
#include "platform/plugins/window_manager_plugin.h"
#include "settings/service/preferences_store.h"

#include <QStringList>

#include <functional>
#include <stdexcept>

// The main window as a record of calls, with events sent by hand.
class FakeWindowManager : public WindowManagerPlugin {
public:
    QStringList calls;
    QSize size_{800, 600};
    QSize minimum_;
    bool visible_ = false, fullScreen_ = false, maximized_ = false, minimized_ = false;
    bool preventClose_ = false;
    bool failHide = false, failDestroy = false;
    int destroyed = 0;
    // Called at show(): what the test wants to know at that moment.
    std::function<void()> onShow;

    QCoro::Task<void> ensureInitialized() override {
        calls << QStringLiteral("ensureInitialized");
        co_return;
    }
    // The options are applied before the callback is awaited, so whatever the callback does, such
    // as showing the window, is recorded after the title bar and size entries. Options without a
    // value leave no entry, and an empty callback is skipped.
    QCoro::Task<void> waitUntilReadyToShow(WindowOptions options,
                                           std::function<QCoro::Task<void>()> callback) override {
        calls << QStringLiteral("waitUntilReadyToShow");
        if (options.titleBarStyle)
            setTitleBarStyle(*options.titleBarStyle, options.windowButtonVisibility);
        // One entry stands for leaving any of the three states; a window already in its normal
        // state leaves none.
        if (fullScreen_ || maximized_ || minimized_) {
            fullScreen_ = maximized_ = minimized_ = false;
            calls << QStringLiteral("normalState");
        }
        if (options.minimumSize) setMinimumSize(*options.minimumSize);
        if (options.backgroundColor) setBackgroundColor(*options.backgroundColor);
        if (options.skipTaskbar) setSkipTaskbar(*options.skipTaskbar);
        if (callback) co_await callback();
    }
    void setTitleBarStyle(TitleBarStyle style, bool) override {
        calls << (style == TitleBarStyle::hidden ? QStringLiteral("titleBarHidden")
                                                 : QStringLiteral("titleBarNormal"));
    }
    void setMinimumSize(QSize s) override {
        minimum_ = s;
        // The minimum also grows the current size, each dimension for itself: 800x600 with a
        // minimum of 500x700 becomes 800x700.
        size_ = size_.expandedTo(s);
        calls << QStringLiteral("minimumSize %1x%2").arg(s.width()).arg(s.height());
    }
    void setBackgroundColor(QColor c) override {
        calls << QStringLiteral("background %1").arg(c.alpha());
    }
    void setSkipTaskbar(bool skip) override { calls << QStringLiteral("skipTaskbar %1").arg(skip); }
    bool isVisible() const override { return visible_; }
    bool isFullScreen() const override { return fullScreen_; }
    bool isMaximized() const override { return maximized_; }
    bool isMinimized() const override { return minimized_; }
    void show() override {
        visible_ = true;
        calls << QStringLiteral("show");
        // Runs after the flag and the entry are set, so the hook already sees a visible window.
        if (onShow) onShow();
    }
    void focus() override { calls << QStringLiteral("focus"); }
    void hide() override {
        calls << QStringLiteral("hide");
        // Thrown after the entry but before the flag changes: a failed hide is on record and the
        // window still counts as visible.
        if (failHide) throw std::runtime_error("hide failed");
        visible_ = false;
    }
    void restore() override { calls << QStringLiteral("restore"); }
    void maximize() override {
        calls << QStringLiteral("maximize");
        maximized_ = true;
    }
    // Leaves a record and no more; maximized_ keeps its value, so a test that needs it changed
    // sets the field itself.
    void unmaximize() override { calls << QStringLiteral("unmaximize"); }
    void minimize() override { calls << QStringLiteral("minimize"); }
    void setFullScreen(bool on) override {
        calls << QStringLiteral("fullScreen %1").arg(on);
        fullScreen_ = on;
    }
    void startDragging() override {}
    QSize size() const override { return size_; }
    void setSize(QSize s) override {
        // The size kept is raised to the minimum, while the entry shows the size asked for. With a
        // minimum of 500x700, a request for 400x900 is kept as 500x900 and recorded as 400x900.
        size_ = s.expandedTo(minimum_);
        calls << QStringLiteral("setSize %1x%2").arg(s.width()).arg(s.height());
    }
    void setPreventClose(bool prevent) override {
        preventClose_ = prevent;
        calls << QStringLiteral("preventClose %1").arg(prevent);
    }
    void destroy() override {
        calls << QStringLiteral("destroy");
        // Counted before the possible throw, so a failed attempt counts too.
        ++destroyed;
        if (failDestroy) throw std::runtime_error("destroy failed");
    }

    // The send functions change no state of the fake. A test that wants listeners to find a new
    // size or flag sets the field first and sends the event afterwards.
    void sendResized() {
        notifyListeners([](WindowListener& l) { l.onWindowResized(); });
    }
    void sendClose() {
        notifyListeners([](WindowListener& l) { l.onWindowClose(); });
    }
    void sendMaximize() {
        notifyListeners([](WindowListener& l) { l.onWindowMaximize(); });
    }
    void sendUnmaximize() {
        notifyListeners([](WindowListener& l) { l.onWindowUnmaximize(); });
    }
    void sendEnterFullScreen() {
        notifyListeners([](WindowListener& l) { l.onWindowEnterFullScreen(); });
    }
    void sendLeaveFullScreen() {
        notifyListeners([](WindowListener& l) { l.onWindowLeaveFullScreen(); });
    }
};

class FakeNotifier : public NotificationsPlugin {
public:
    QString appName;
    QCoro::Task<void> setUp(QString name) override {
        appName = name;
        co_return;
    }
    QCoro::Task<void> show(DesktopNotification) override { co_return; }
};

class FakePackageInfo : public PackageInfoPlugin {
public:
    QCoro::Task<PackageInfo> fromPlatform() override {
        co_return PackageInfo{QStringLiteral("Tavelune"), QStringLiteral("org.brimwell.Tavelune"),
                              QStringLiteral("1.2.3"), QStringLiteral("3")};
    }
};

// The preferences in a file of the test's choice; can be made to fail.
class FakePreferences : public PreferencesPlugin {
public:
    explicit FakePreferences(QString path) : path_(std::move(path)) {}
    bool fail = false;
    QCoro::Task<std::shared_ptr<PreferencesStore>> load() override {
        // Thrown inside a coroutine, so the error reaches the caller when it awaits the task, as a
        // failing real load would.
        if (fail) throw std::runtime_error("preferences store unavailable");
        // A copy is moved on, so path_ stays intact for another load.
        QString path = path_;
        co_return co_await PreferencesStore::load(std::move(path));
    }

private:
    QString path_;
};
