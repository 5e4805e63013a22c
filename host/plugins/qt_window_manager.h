#pragma once

#include "platform/plugins/window_manager_plugin.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QMainWindow;
class ScreenInfoPlugin;

// The window manager over the host's main window. Qt has no "resize finished" event: a
// resize is reported once the size has rested for `resizeSettle`, and only in the normal
// state, since maximising and full screen resize the window too.
class QtWindowManager : public QObject, public WindowManagerPlugin {
    Q_OBJECT
public:
    // `quit` runs after destroy (the application's quit by default).
    QtWindowManager(QMainWindow* window, std::shared_ptr<ScreenInfoPlugin> screens,
                    std::function<void()> quit = {},
                    std::chrono::milliseconds resizeSettle = std::chrono::milliseconds(300));
    ~QtWindowManager() override;

    QCoro::Task<void> ensureInitialized() override;
    QCoro::Task<void> waitUntilReadyToShow(WindowOptions options,
                                           std::function<QCoro::Task<void>()> callback) override;

    void setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility) override;
    void setMinimumSize(QSize size) override;
    void setBackgroundColor(QColor color) override;
    void setSkipTaskbar(bool skip) override;

    bool isVisible() const override;
    bool isFullScreen() const override;
    bool isMaximized() const override;
    bool isMinimized() const override;
    void show() override;
    void focus() override;
    void hide() override;
    void restore() override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void setFullScreen(bool fullScreen) override;
    void startDragging() override;

    QSize size() const override;
    void setSize(QSize size) override;

    void setPreventClose(bool prevent) override;
    void destroy() override;

    QMainWindow* window() const { return window_; }
    bool preventsClose() const { return preventClose_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& checkedWindow() const;
    void onStateChanged(Qt::WindowStates previous, Qt::WindowStates now);

    QPointer<QMainWindow> window_;
    // The window as the object its events come from, compared and never read: while the
    // window is being destroyed it is no longer a QMainWindow, and reading window_ then is
    // undefined.
    const QObject* watched_ = nullptr;
    std::shared_ptr<ScreenInfoPlugin> screens_;
    std::function<void()> quit_;
    QTimer resizeSettle_;
    bool preventClose_ = false;
    bool destroyed_ = false;
};
