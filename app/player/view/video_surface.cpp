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
        // The blitter's objects belong to this view's context.
        if (blitter_ && context()) {
            makeCurrent();
            blitter_->destroy();
            doneCurrent();
        }
    }

protected:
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
    QPointer<VideoController> controller_;
    std::unique_ptr<QOpenGLTextureBlitter> blitter_;
};

}  // namespace

VideoSurface::VideoSurface(VideoController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    // A headless display cannot show an OpenGL view at all.
    if (VideoController::displayDrawsOpenGL()) glView_ = new VideoGlView(controller, this);
    QWidget* target = glView_ ? static_cast<QWidget*>(glView_) : this;
    if (controller_) {
        connect(controller_, &VideoController::frameReady, target, qOverload<>(&QWidget::update));
        connect(controller_, &VideoController::released, target, qOverload<>(&QWidget::update));
    }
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
