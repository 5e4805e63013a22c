#pragma once

// Video drawn into the application's view.
class VideoOutputPlugin {
public:
    virtual ~VideoOutputPlugin() = default;
    // False where no picture can be seen (a headless display). A display without OpenGL
    // still shows the video: it is drawn in software there.
    virtual bool canRenderVideo() const = 0;
};
