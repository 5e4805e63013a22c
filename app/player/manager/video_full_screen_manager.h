#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

// Whether the video fills the screen (the window's full screen, entered for the video and
// never stored as the window's own). False at start; the video view leaves it as it goes.
class VideoFullScreenManager : public StateManager<bool> {
public:
    VideoFullScreenManager() : StateManager<bool>(false) {}

    void setVideoFullScreen(bool value) { setState(value); }
    void toggle() { setState(!state()); }
};

inline const Provider<VideoFullScreenManager> videoFullScreenManagerProvider{
    "videoFullScreenManagerProvider"};
