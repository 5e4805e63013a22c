#include "player/view/video_surface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QtOpenGL/QOpenGLTextureBlitter>
#include <QtOpenGLWidgets/QOpenGLWidget>

#include <memory>

namespace {

QRect videoFitted(QSize frame, QSize area) {
    const QSize fitted = frame.scaled(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
                 fitted);
}

// The software frame fitted on black. Low filter quality: the frame is drawn at about the
// shown size already.
void paintVideoFrame(QPainter& painter, const QImage& frame, QSize area) {
    painter.fillRect(QRect(QPoint(), area), Qt::black);
    if (!frame.isNull()) painter.drawImage(videoFitted(frame.size(), area), frame);
}

// Draws the OpenGL path's texture (a texture of the controller's shared context), or the
// software frame, into its own context.
class VideoGlView : public QOpenGLWidget {
public:
    VideoGlView(VideoController* controller, QWidget* parent)
        : QOpenGLWidget(parent), controller_(controller) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~VideoGlView() override {
        QObject::disconnect(contextGone_);
        dropBlitter();
    }

protected:
    void initializeGL() override {
        // The view's context is made anew when the view moves to another window: the
        // blitter goes with the old one.
        QObject::disconnect(contextGone_);
        contextGone_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                               [this] { dropBlitter(); });
    }

    void paintGL() override {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        if (!controller_ || !controller_->renderApi()) return;
        if (*controller_->renderApi() == VideoController::RenderApi::software) {
            QPainter painter(this);
            paintVideoFrame(painter, controller_->frame(), size());
            return;
        }
        const unsigned texture = controller_->glTexture();
        if (!texture) return;
        if (!blitter_) {
            blitter_ = std::make_unique<QOpenGLTextureBlitter>();
            if (!blitter_->create()) return;
        }
        // Drawn from the size it was made at (ours, or a larger view's), fitted on black.
        const QSize pixels = size() * devicePixelRatio();
        const QRect target = videoFitted(controller_->glTextureSize(), pixels);
        gl->glViewport(0, 0, pixels.width(), pixels.height());
        blitter_->bind();
        blitter_->blit(
            texture,
            QOpenGLTextureBlitter::targetTransform(QRectF(target), QRect(QPoint(), pixels)),
            QOpenGLTextureBlitter::OriginBottomLeft);
        blitter_->release();
    }

private:
    // The blitter's objects belong to this view's context.
    void dropBlitter() {
        if (blitter_ && context()) {
            makeCurrent();
            blitter_->destroy();
            doneCurrent();
        }
        blitter_.reset();
    }

    QPointer<VideoController> controller_;
    std::unique_ptr<QOpenGLTextureBlitter> blitter_;
    QMetaObject::Connection contextGone_;
};

}  // namespace

VideoSurface::VideoSurface(VideoController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    if (!controller_) return;
    // An OpenGL view only where the controller really draws by OpenGL: on a display without
    // it the window could not show one (it would crash drawing it), so the surface paints the
    // software frames itself.
    connect(controller_, &VideoController::renderApiChosen, this, &VideoSurface::followRenderApi);
    connect(controller_, &VideoController::frameReady, this, &VideoSurface::showFrame);
    connect(controller_, &VideoController::released, this, &VideoSurface::showFrame);
    followRenderApi();
}

void VideoSurface::followRenderApi() {
    if (glView_ || !controller_ || controller_->renderApi() != VideoController::RenderApi::openGL)
        return;
    glView_ = new VideoGlView(controller_, this);
    glView_->setGeometry(rect());
    glView_->show();
}

void VideoSurface::showFrame() {
    if (glView_)
        glView_->update();
    else
        update();
}

VideoSurface::~VideoSurface() {
    if (controller_) controller_->removeView(this);
}

void VideoSurface::tellSize() {
    if (!controller_) return;
    if (isVisible())
        controller_->setViewSize(this, size() * devicePixelRatio());
    else
        controller_->removeView(this);
}

void VideoSurface::paintEvent(QPaintEvent*) {
    if (glView_) return;
    QPainter painter(this);
    const bool drawn =
        controller_ && controller_->renderApi() == VideoController::RenderApi::software;
    paintVideoFrame(painter, drawn ? controller_->frame() : QImage(), size());
}

void VideoSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (glView_) glView_->setGeometry(rect());
    tellSize();
}

void VideoSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tellSize();
}

void VideoSurface::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    tellSize();
}
