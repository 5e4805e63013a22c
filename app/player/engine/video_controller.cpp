#include "player/engine/video_controller.h"

#include "platform/logger.h"
#include "player/engine/mpv_library.h"
#include "player/engine/mpv_player_engine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

// Qt Gui's own: the context that Qt::AA_ShareOpenGLContexts makes when the application starts.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace {

const QString kVideoTag = u"VideoController"_s;
// While no view shows the video, frames are still drawn (libmpv waits for them), small.
constexpr QSize kHiddenRenderSize(64, 36);
// libmpv's software renderer wants its rows and buffer aligned for its vector code.
constexpr int kSoftwareAlignment = 64;

void* videoGlProcAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// The context every OpenGL context of the program shares with: made at the first video
// context, not at start-up, so a program that shows no video never loads the OpenGL driver.
// The views' contexts share with it as soon as it is set, as if the application had been told
// to share contexts before it started.
QOpenGLContext* sharedOpenGLRoot() {
    if (QOpenGLContext* root = QOpenGLContext::globalShareContext()) return root;
    auto root = std::make_unique<QOpenGLContext>();
    if (!root->create()) return nullptr;
    qt_gl_set_global_share_context(root.release());
    // Deleted while the application (and its platform) still exists.
    qAddPostRoutine([] {
        delete qt_gl_global_share_context();
        qt_gl_set_global_share_context(nullptr);
    });
    return qt_gl_global_share_context();
}

QSize fitWithin(QSize size, QSize bound) {
    if (size.width() <= bound.width() && size.height() <= bound.height()) return size;
    return size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

VideoController::VideoController(std::shared_ptr<MpvPlayerEngine> engine, Options options,
                                 QObject* parent)
    : QObject(parent), engine_(std::move(engine)), options_(options) {
    if (!engine_ || engine_->videoOutput() != u"libmpv"_s) return;
    if (engine_->handle()) {
        attach(engine_->handle());
        return;
    }
    // An engine that loads later tells when its player exists, before anything is opened.
    connect(engine_.get(), &MpvPlayerEngine::handleCreated, this, [this] {
        if (engine_->handle() && !context_) attach(engine_->handle());
    });
}

void VideoController::attach(mpv_handle* handle) {
    const bool wantGl = options_.api ? *options_.api == RenderApi::openGL : displayShowsWindows();
    if (!(wantGl && createOpenGL(handle)) && options_.api != RenderApi::openGL)
        createSoftware(handle);
    if (!context_) return;
    MpvLibrary::get().renderContextSetUpdateCallback(context_, &VideoController::onUpdate, this);
    // The player frees the render context before it destroys its handle.
    engine_->setBeforeReleaseHook([this](mpv_handle*) { release(); });
    Q_EMIT renderApiChosen();
}

VideoController::~VideoController() {
    if (engine_) engine_->setBeforeReleaseHook(nullptr);
    release();
}

bool VideoController::displayShowsWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen"_s && platform != u"minimal"_s;
}

std::shared_ptr<PlayerEngine> VideoController::engine() const {
    return engine_;
}

bool VideoController::createSoftware(mpv_handle* handle) {
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = MpvLibrary::get().renderContextCreate(&context_, handle, params);
    if (rc < 0) {
        context_ = nullptr;
        Logger::w(u"No software video: "_s + QString::fromUtf8(MpvLibrary::get().errorString(rc)),
                  kVideoTag);
        return false;
    }
    api_ = RenderApi::software;
    return true;
}

bool VideoController::createOpenGL(mpv_handle* handle) {
    // Whether the display draws OpenGL at all (no driver, a remote or virtual display without
    // it, QT_XCB_GL_INTEGRATION=none) shows here, not in the platform's name.
    QOpenGLContext* shared = sharedOpenGLRoot();
    auto gl = std::make_unique<QOpenGLContext>();
    // Shared with every view's context, so the views can draw the texture this context fills.
    if (shared) gl->setShareContext(shared);
    if (!shared || !gl->create()) {
        Logger::i(u"No OpenGL context for the video; drawing it in software"_s, kVideoTag);
        return false;
    }
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(gl->format());
    surface->create();
    if (!surface->isValid() || !gl->makeCurrent(surface.get())) {
        Logger::i(u"The video's OpenGL context cannot be used; drawing it in software"_s,
                  kVideoTag);
        return false;
    }
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_opengl_init_params init{&videoGlProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = MpvLibrary::get().renderContextCreate(&context_, handle, params);
    gl->doneCurrent();
    if (rc < 0) {
        context_ = nullptr;
        Logger::w(u"No OpenGL video: "_s + QString::fromUtf8(MpvLibrary::get().errorString(rc)),
                  kVideoTag);
        return false;
    }
    gl_ = std::move(gl);
    surface_ = std::move(surface);
    api_ = RenderApi::openGL;
    return true;
}

void VideoController::onUpdate(void* self) {
    // Runs on a libmpv thread: no mpv call here, only a post to the UI thread.
    auto* controller = static_cast<VideoController*>(self);
    if (!controller->updatePending_.exchange(true))
        QMetaObject::invokeMethod(controller, &VideoController::update, Qt::QueuedConnection);
}

void VideoController::update() {
    updatePending_ = false;
    if (!context_) return;
    if (MpvLibrary::get().renderContextUpdate(context_) & MPV_RENDER_UPDATE_FRAME) draw();
}

void VideoController::setViewSize(const QObject* view, QSize pixels) {
    if (pixels.isEmpty()) {
        removeView(view);
        return;
    }
    viewSizes_.insert(view, pixels);
}

void VideoController::removeView(const QObject* view) {
    viewSizes_.remove(view);
}

QSize VideoController::renderSize() const {
    QSize size;
    for (const QSize& s : viewSizes_) {
        if (qint64(s.width()) * s.height() > qint64(size.width()) * size.height()) size = s;
    }
    if (size.isEmpty()) return kHiddenRenderSize;
    return api_ == RenderApi::software ? fitWithin(size, options_.maxSoftwareSize) : size;
}

void VideoController::draw() {
    const QSize size = renderSize();
    // Drawn now, whatever the frame's own time: the UI thread must not wait for it.
    int block = 0;
    if (api_ == RenderApi::software) {
        // The image is reused while no view still holds the previous frame.
        if (frame_.size() != size || !frame_.isDetached()) {
            const int stride = (size.width() * 4 + kSoftwareAlignment - 1) / kSoftwareAlignment *
                               kSoftwareAlignment;
            void* pixels =
                std::aligned_alloc(kSoftwareAlignment, std::size_t(stride) * size.height());
            if (!pixels) return;
            frame_ = QImage(
                static_cast<uchar*>(pixels), size.width(), size.height(), stride,
                QImage::Format_RGB32, [](void* p) { std::free(p); }, pixels);
        }
        int swSize[2] = {size.width(), size.height()};
        char format[] = "bgr0";  // QImage::Format_RGB32 on this little-endian machine
        std::size_t stride = std::size_t(frame_.bytesPerLine());
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, swSize},
            {MPV_RENDER_PARAM_SW_FORMAT, format},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, frame_.bits()},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (MpvLibrary::get().renderContextRender(context_, params) < 0) return;
    } else {
        if (!gl_->makeCurrent(surface_.get())) return;
        if (!fbo_ || fbo_->size() != size) fbo_ = std::make_unique<QOpenGLFramebufferObject>(size);
        mpv_opengl_fbo target{int(fbo_->handle()), size.width(), size.height(), 0};
        // The texture holds the frame as OpenGL keeps images, bottom row first: the views
        // draw it with that origin.
        int flip = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flip},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        const int rc = MpvLibrary::get().renderContextRender(context_, params);
        // The views draw the texture in their own contexts next.
        gl_->functions()->glFinish();
        gl_->doneCurrent();
        if (rc < 0) return;
        MpvLibrary::get().renderContextReportSwap(context_);
    }
    ++framesDrawn_;
    Q_EMIT frameReady();
}

unsigned VideoController::glTexture() const {
    return fbo_ && framesDrawn_ > 0 ? fbo_->texture() : 0;
}

QSize VideoController::glTextureSize() const {
    return fbo_ ? fbo_->size() : QSize();
}

void VideoController::release() {
    if (!context_) return;
    const bool current = gl_ && gl_->makeCurrent(surface_.get());
    MpvLibrary::get().renderContextFree(context_);
    context_ = nullptr;
    api_.reset();
    fbo_.reset();
    if (current) gl_->doneCurrent();
    Q_EMIT released();
}
