#include "player/view/video_surface.h"

#include "player/engine/video_controller.h"

#include <QOpenGLFunctions>
#include <QtOpenGL/QOpenGLTextureBlitter>
#include <QPainter>

VideoSurface::VideoSurface(VideoController* controller, QWidget* parent)
    : QOpenGLWidget(parent), controller_(controller) {
    if (controller_) {
        connect(controller_, &VideoController::frameReady, this, qOverload<>(&QWidget::update));
        connect(controller_, &VideoController::released, this, qOverload<>(&QWidget::update));
    }
}

VideoSurface::~VideoSurface() {
    if (controller_) controller_->removeView(this);
    // The blitter's objects belong to this view's context.
    if (blitter_ && context()) {
        makeCurrent();
        blitter_->destroy();
        doneCurrent();
    }
}

void VideoSurface::tellSize() {
    if (!controller_) return;
    if (isVisible())
        controller_->setViewSize(this, size() * devicePixelRatio());
    else
        controller_->removeView(this);
}

void VideoSurface::resizeEvent(QResizeEvent* event) {
    QOpenGLWidget::resizeEvent(event);
    tellSize();
}

void VideoSurface::showEvent(QShowEvent* event) {
    QOpenGLWidget::showEvent(event);
    tellSize();
}

void VideoSurface::hideEvent(QHideEvent* event) {
    QOpenGLWidget::hideEvent(event);
    tellSize();
}

void VideoSurface::initializeGL() {
    context()->functions()->glClearColor(0, 0, 0, 1);
}

void VideoSurface::paintGL() {
    QOpenGLFunctions* gl = context()->functions();
    gl->glClear(GL_COLOR_BUFFER_BIT);
    if (!controller_ || !controller_->renderApi()) return;
    if (*controller_->renderApi() == VideoController::RenderApi::openGL) {
        const unsigned texture = controller_->glTexture();
        if (!texture) return;
        if (!blitter_) {
            blitter_ = std::make_unique<QOpenGLTextureBlitter>();
            if (!blitter_->create()) return;
        }
        // Drawn at the size it was made for (ours, or the larger view's), fitted on black.
        const QSize frame = controller_->glTextureSize();
        const QSize pixels = size() * devicePixelRatio();
        const QSize fitted = frame.scaled(pixels, Qt::KeepAspectRatio);
        const QRect target((pixels.width() - fitted.width()) / 2,
                           (pixels.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        gl->glViewport(0, 0, pixels.width(), pixels.height());
        blitter_->bind();
        blitter_->blit(texture,
                       QOpenGLTextureBlitter::targetTransform(QRectF(target), QRect(QPoint(), pixels)),
                       QOpenGLTextureBlitter::OriginBottomLeft);
        blitter_->release();
        return;
    }
    const QImage frame = controller_->frame();
    if (frame.isNull()) return;
    QPainter painter(this);
    const QSize fitted = frame.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    // Low filter quality: the frame is drawn at about the shown size already.
    painter.drawImage(target, frame);
}
