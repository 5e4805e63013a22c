/*
 * Drives the main window and tells listeners what happens to it. Commands reach the window through
 * checkedWindow, which throws once the window is gone or destroy was called, while the state
 * queries answer false without a window. News of the window comes back through an event filter: a
 * close can be held up, resizes are gathered by a timer, and state changes are split into separate
 * notifications.
 */
#include "plugins/qt_window_manager.h"

#include "platform/plugins/screen_info_plugin.h"
#include "platform/plugins/window_geometry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <stdexcept>

QtWindowManager::QtWindowManager(QMainWindow* window, std::shared_ptr<ScreenInfoPlugin> screens,
                                 std::function<void()> quit, std::chrono::milliseconds resizeSettle)
    : window_(window), watched_(window), screens_(std::move(screens)), quit_(std::move(quit)) {
    if (!quit_) quit_ = [] { QCoreApplication::quit(); };
    // Each resize event starts the timer anew, so a drag of the window's edge is reported once,
    // after the size has stayed the same for the settle time.
    resizeSettle_.setSingleShot(true);
    resizeSettle_.setInterval(resizeSettle);
    connect(&resizeSettle_, &QTimer::timeout, this, [this] {
        // Checked when the timer fires: a window that has ended up maximized, minimized or full
        // screen reports no resize.
        if (window_ && window_->windowState() == Qt::WindowNoState)
            notifyListeners([](WindowListener& l) { l.onWindowResized(); });
    });
    window_->installEventFilter(this);
}

QtWindowManager::~QtWindowManager() {
    if (window_) window_->removeEventFilter(this);
}

QMainWindow& QtWindowManager::checkedWindow() const {
    // After destroy the window lives on until the event loop deletes it; destroyed_ bars its use
    // in between.
    if (!window_ || destroyed_) throw std::runtime_error("the main window is gone");
    return *window_;
}

QCoro::Task<void> QtWindowManager::ensureInitialized() {
    // Called only for its exception when the window is gone.
    checkedWindow();
    co_return;
}

QCoro::Task<void> QtWindowManager::waitUntilReadyToShow(
    WindowOptions options, std::function<QCoro::Task<void>()> callback) {
    QMainWindow& w = checkedWindow();
    // A Qt window can be configured at once; its native window is made when first shown.
    if (options.titleBarStyle)
        setTitleBarStyle(*options.titleBarStyle, options.windowButtonVisibility);
    // Brings the window back to its normal state, so the callback starts from there whatever state
    // it had.
    if (w.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        w.setWindowState(Qt::WindowNoState);
    if (options.minimumSize) setMinimumSize(*options.minimumSize);
    if (options.backgroundColor) setBackgroundColor(*options.backgroundColor);
    if (options.skipTaskbar) setSkipTaskbar(*options.skipTaskbar);
    // Runs last, so a window shown by the callback already has the options applied.
    if (callback) co_await callback();
}

void QtWindowManager::setTitleBarStyle(TitleBarStyle style, bool) {
    // Hidden: the application draws its own title bar with the window buttons.
    QMainWindow& w = checkedWindow();
    // Qt hides a window when its flags change, so one that was visible has to be shown again.
    const bool visible = w.isVisible();
    w.setWindowFlag(Qt::FramelessWindowHint, style == TitleBarStyle::hidden);
    if (visible) w.show();
}

void QtWindowManager::setMinimumSize(QSize size) {
    checkedWindow().setMinimumSize(size);
}

void QtWindowManager::setBackgroundColor(QColor color) {
    // A see-through window needs a compositor; the themed pages paint the background
    // themselves, so only an opaque colour is applied.
    if (color.alpha() == 255) {
        QMainWindow& w = checkedWindow();
        QPalette palette = w.palette();
        palette.setColor(QPalette::Window, color);
        w.setPalette(palette);
    }
}

void QtWindowManager::setSkipTaskbar(bool) {
    // Qt shows every top-level window in the task bar; that is what the application asks.
}

bool QtWindowManager::isVisible() const {
    return window_ && window_->isVisible();
}
bool QtWindowManager::isFullScreen() const {
    return window_ && window_->isFullScreen();
}
bool QtWindowManager::isMaximized() const {
    return window_ && window_->isMaximized();
}
bool QtWindowManager::isMinimized() const {
    return window_ && window_->isMinimized();
}

void QtWindowManager::show() {
    QMainWindow& w = checkedWindow();
    // Plain show() would leave a minimized window minimized.
    if (w.isMinimized())
        w.showNormal();
    else
        w.show();
}

void QtWindowManager::focus() {
    QMainWindow& w = checkedWindow();
    w.raise();
    w.activateWindow();
}

void QtWindowManager::hide() {
    checkedWindow().hide();
}
void QtWindowManager::restore() {
    checkedWindow().showNormal();
}
void QtWindowManager::maximize() {
    checkedWindow().showMaximized();
}
void QtWindowManager::unmaximize() {
    checkedWindow().showNormal();
}
void QtWindowManager::minimize() {
    checkedWindow().showMinimized();
}

void QtWindowManager::setFullScreen(bool fullScreen) {
    QMainWindow& w = checkedWindow();
    if (fullScreen)
        w.showFullScreen();
    else
        w.showNormal();
}

void QtWindowManager::startDragging() {
    // There is no handle before the native window exists, and then nothing happens. Otherwise the
    // window system takes over the move.
    if (QWindow* handle = checkedWindow().windowHandle()) handle->startSystemMove();
}

QSize QtWindowManager::size() const {
    return checkedWindow().size();
}

void QtWindowManager::setSize(QSize size) {
    // The wanted size is fitted at the window's present position. Without a screens plugin, fit
    // gets an empty list of areas.
    QMainWindow& w = checkedWindow();
    // A size saved on a larger or a vanished monitor must not open off-screen.
    const QRect fitted =
        WindowGeometry::fit(QRect(w.pos(), size), w.minimumSize(),
                            screens_ ? screens_->availableGeometries() : QList<QRect>{});
    // Fitting may change the position as well as the size, so both are applied.
    w.resize(fitted.size());
    w.move(fitted.topLeft());
}

void QtWindowManager::setPreventClose(bool prevent) {
    preventClose_ = prevent;
}

// Closes the window for good. The quit function is queued, so it runs from the event loop after
// this call has returned, and is dropped if this manager is deleted before then.
void QtWindowManager::destroy() {
    QMainWindow& w = checkedWindow();
    // Set before close(), so the event filter lets that close through and no longer notifies
    // listeners.
    destroyed_ = true;
    preventClose_ = false;
    // A resize still waiting to be reported would otherwise reach listeners after the window was
    // closed.
    resizeSettle_.stop();
    w.close();
    // Deletion waits for the event loop, so a listener may call destroy from onWindowClose while
    // the window is still handling its close event.
    w.deleteLater();
    // A window already hidden does not count as the last one closing: quit explicitly.
    QMetaObject::invokeMethod(
        this, [quit = quit_] { quit(); }, Qt::QueuedConnection);
}

bool QtWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_ || destroyed_) return false;
    switch (event->type()) {
        case QEvent::Close:
            if (preventClose_) {
                // Ignoring the event keeps the window open, and returning true keeps it from the
                // window's own handler. Listeners then decide, for example by calling destroy.
                event->ignore();
                notifyListeners([](WindowListener& l) { l.onWindowClose(); });
                return true;
            }
            break;
        case QEvent::Resize:
            resizeSettle_.start();
            break;
        case QEvent::WindowStateChange:
            // The event carries only the old state; the new one is read from the window, which has
            // already changed.
            onStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState(),
                           static_cast<QWidget*>(watched)->windowState());
            break;
        default:
            break;
    }
    return false;
}

// States are flags that can be set together, so each is compared by itself. From maximized to
// maximized and full screen only onWindowEnterFullScreen is sent; going back sends only
// onWindowLeaveFullScreen.
void QtWindowManager::onStateChanged(Qt::WindowStates previous, Qt::WindowStates now) {
    const auto entered = [&](Qt::WindowState s) { return !(previous & s) && (now & s); };
    const auto left = [&](Qt::WindowState s) { return (previous & s) && !(now & s); };
    if (entered(Qt::WindowFullScreen))
        notifyListeners([](WindowListener& l) { l.onWindowEnterFullScreen(); });
    if (left(Qt::WindowFullScreen))
        notifyListeners([](WindowListener& l) { l.onWindowLeaveFullScreen(); });
    if (entered(Qt::WindowMaximized))
        notifyListeners([](WindowListener& l) { l.onWindowMaximize(); });
    if (left(Qt::WindowMaximized))
        notifyListeners([](WindowListener& l) { l.onWindowUnmaximize(); });
    if (entered(Qt::WindowMinimized))
        notifyListeners([](WindowListener& l) { l.onWindowMinimize(); });
    // Restore means leaving the minimized state, even when the window comes back maximized.
    if (left(Qt::WindowMinimized)) notifyListeners([](WindowListener& l) { l.onWindowRestore(); });
}
