/*
 * Couples the video's full-screen state to the window's in both directions. A flag records that
 * the window was made full screen for the video, and both directions test it before they act. A
 * window that was full screen already never sets the flag, so the end of the video leaves it
 * alone.
 */
#include "app/video_full_screen_window.h"

#include "platform/logger.h"
#include "platform/plugins/window_manager_plugin.h"
#include "platform/state/state_scope.h"
#include "player/manager/video_full_screen_manager.h"

using namespace Qt::StringLiterals;

VideoFullScreenWindow::VideoFullScreenWindow(StateScope& scope,
                                             std::shared_ptr<WindowManagerPlugin> window,
                                             QObject* parent)
    : QObject(parent), window_(std::move(window)) {
    manager_ = scope.watch(videoFullScreenManagerProvider, [this](bool on) { follow(on); });
    window_->addListener(this);
    follow(manager_.state());
}

VideoFullScreenWindow::~VideoFullScreenWindow() {
    window_->removeListener(this);
}

void VideoFullScreenWindow::follow(bool on) {
    try {
        if (on && !entered_ && !window_->isFullScreen()) {
            entered_ = true;
            window_->setFullScreen(true);
        } else if (!on && entered_) {
            // Cleared before the call, so that a leave event raised by it finds nothing to do in
            // onWindowLeaveFullScreen.
            entered_ = false;
            window_->setFullScreen(false);
        }
    } catch (...) {
        Logger::e(std::current_exception(), u"VideoFullScreenWindow"_s);
    }
}

void VideoFullScreenWindow::onWindowLeaveFullScreen() {
    if (!entered_) return;
    entered_ = false;
    // The flag is down by now, so the false that comes back through follow does not touch the
    // window.
    manager_->setVideoFullScreen(false);
}
