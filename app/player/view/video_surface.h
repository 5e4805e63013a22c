#pragma once

#include "player/engine/video_controller.h"

#include <QtOpenGLWidgets/QOpenGLWidget>
#include <QPointer>

#include <memory>

class QOpenGLTextureBlitter;

// The video picture: the controller's latest frame fitted inside the view on black. Tells the
// controller the size it shows, so frames are drawn for it. Holds nothing of the player: any
// number of surfaces can show the one video.
class VideoSurface : public QOpenGLWidget {
    Q_OBJECT
public:
    // `controller` may be null (no video output): the surface stays black.
    explicit VideoSurface(VideoController* controller, QWidget* parent = nullptr);
    ~VideoSurface() override;

    VideoController* controller() const { return controller_; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tellSize();

    QPointer<VideoController> controller_;
    std::unique_ptr<QOpenGLTextureBlitter> blitter_;
};
