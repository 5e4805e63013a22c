#pragma once

// Video drawn into the application's view.
class VideoOutputPlugin {
public:
    virtual ~VideoOutputPlugin() = default;
    // False where no video can be drawn (no OpenGL, a headless display): video then plays
    // without a picture.
    virtual bool canRenderVideo() const = 0;
};
