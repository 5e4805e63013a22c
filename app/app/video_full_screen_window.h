#pragma once

#include "platform/plugins/window_listener.h"
#include "platform/state/watch.h"
#include "player/manager/video_full_screen_manager.h"

#include <QObject>

#include <memory>

class StateScope;
class WindowManagerPlugin;

// Puts the window in full screen while the video asks for it, and takes it out again when the
// video leaves it (or its view goes), unless the window was in full screen before. The window
// leaving full screen by other means ends the video's full screen too.
class VideoFullScreenWindow : public QObject, public WindowListener {
    Q_OBJECT
public:
    VideoFullScreenWindow(StateScope& scope, std::shared_ptr<WindowManagerPlugin> window,
                          QObject* parent = nullptr);
    ~VideoFullScreenWindow() override;

    // Whether the window is in full screen for the video: such a full screen is not the
    // window's own and is not stored.
    bool ownsFullScreen() const { return entered_; }

    void onWindowLeaveFullScreen() override;

private:
    void follow(bool on);

    std::shared_ptr<WindowManagerPlugin> window_;
    Watch<VideoFullScreenManager> manager_;
    bool entered_ = false;
};
