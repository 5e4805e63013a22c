#pragma once

#include "platform/plugins/window_listener.h"
#include "platform/plugins/window_options.h"

#include <QColor>
#include <QList>
#include <QSize>

#include <functional>

#include <qcoro/qcorotask.h>

// The main window: size, state, title bar, close handling and its events. Operations act on
// the one main window and may throw when it is gone; everything runs on the UI thread.
class WindowManagerPlugin {
public:
    virtual ~WindowManagerPlugin() = default;

    virtual QCoro::Task<void> ensureInitialized() = 0;
    // Applies `options` once the window can be shown (title bar, leaving full screen,
    // maximised and minimised state, minimum size, background, task bar), then awaits
    // `callback`.
    virtual QCoro::Task<void> waitUntilReadyToShow(WindowOptions options,
                                                   std::function<QCoro::Task<void>()> callback) = 0;

    virtual void setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setBackgroundColor(QColor color) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;

    virtual bool isVisible() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void hide() = 0;
    virtual void restore() = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void minimize() = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    // Lets the user drag the window by the application's own title bar.
    virtual void startDragging() = 0;

    // The size of the window's frame in logical pixels.
    virtual QSize size() const = 0;
    // Kept within the minimum size and the available screen.
    virtual void setSize(QSize size) = 0;

    // While set, a close request reaches the listeners as onWindowClose instead of closing.
    virtual void setPreventClose(bool prevent) = 0;
    // Closes the window for good; the process ends with its last window.
    virtual void destroy() = 0;

    void addListener(WindowListener* listener) {
        if (!listeners_.contains(listener)) listeners_ << listener;
    }
    void removeListener(WindowListener* listener) { listeners_.removeAll(listener); }

protected:
    // Calls `event` on a copy of the listeners, so a listener may remove itself.
    void notifyListeners(const std::function<void(WindowListener&)>& event) {
        const auto copy = listeners_;
        for (WindowListener* listener : copy) event(*listener);
    }

private:
    QList<WindowListener*> listeners_;
};
