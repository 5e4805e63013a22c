#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <memory>
#include <optional>

class MpvPlayerEngine;
class PlayerEngine;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
struct mpv_handle;
struct mpv_render_context;

// Draws the video of the engine's one player. Made with the player, before any media loads:
// with the "libmpv" video output and no render context every video fails to load. Frames are
// drawn on the UI thread whenever libmpv has a new one, at the size the views show them:
// into an image (software path, size capped) or into a texture of an OpenGL context that the
// controller owns and shares with the views (OpenGL path), so that the context exists before
// any view and outlives each of them. The path is chosen when the engine's player exists
// (after the first page): OpenGL where a context can really be made, and only then is the
// OpenGL driver loaded and the program's shared context made.
class VideoController : public QObject {
    Q_OBJECT
public:
    enum class RenderApi { software, openGL };
    struct Options {
        // Unset: OpenGL where the display shows windows and an OpenGL context can be made,
        // else software.
        std::optional<RenderApi> api;
        // The software path scales on the CPU: never larger than this.
        QSize maxSoftwareSize{1280, 720};
    };

    // The render context is created here when the engine's video output is "libmpv" (for an
    // engine that loads later, when its player is created). The engine releases it (through
    // its release hook) before it destroys its player.
    VideoController(std::shared_ptr<MpvPlayerEngine> engine, Options options,
                    QObject* parent = nullptr);
    explicit VideoController(std::shared_ptr<MpvPlayerEngine> engine, QObject* parent = nullptr)
        : VideoController(std::move(engine), Options(), parent) {}
    ~VideoController() override;

    std::shared_ptr<PlayerEngine> engine() const;
    // Whether the display shows windows: the offscreen and minimal platforms show no OpenGL
    // view, even where a context of our own could be made.
    static bool displayShowsWindows();
    // How frames are drawn; nothing without a render context (another video output, a
    // failure, or released) or before the engine's player exists (see renderApiChosen).
    std::optional<RenderApi> renderApi() const { return api_; }

    // Each view tells the size it shows the video at, in device pixels; frames are drawn at
    // the largest (a small size while no view shows them: libmpv waits for frames drawn).
    void setViewSize(const QObject* view, QSize pixels);
    void removeView(const QObject* view);
    QSize renderSize() const;

    // Software path: the latest frame, a null image before the first.
    QImage frame() const { return frame_; }
    // OpenGL path: the context the views share, and the texture of the latest frame (0 before
    // the first) with its size.
    QOpenGLContext* glContext() const { return gl_.get(); }
    unsigned glTexture() const;
    QSize glTextureSize() const;
    int framesDrawn() const { return framesDrawn_; }

    // Frees the render context, with its OpenGL context current; then no frame is drawn.
    void release();

Q_SIGNALS:
    // The render context exists: renderApi() tells the path the views draw.
    void renderApiChosen();
    // A new frame is ready to be shown.
    void frameReady();
    // The render context is gone (the player is being released).
    void released();

private:
    static void onUpdate(void* self);
    void update();
    void draw();
    void attach(mpv_handle* handle);
    bool createSoftware(mpv_handle* handle);
    bool createOpenGL(mpv_handle* handle);

    std::shared_ptr<MpvPlayerEngine> engine_;
    Options options_;
    std::optional<RenderApi> api_;
    mpv_render_context* context_ = nullptr;
    std::atomic<bool> updatePending_{false};
    QHash<const QObject*, QSize> viewSizes_;
    QImage frame_;
    std::unique_ptr<QOpenGLContext> gl_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    int framesDrawn_ = 0;
};
