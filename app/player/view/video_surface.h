#pragma once

#include "player/engine/video_controller.h"

#include <QPointer>
#include <QWidget>

class QOpenGLWidget;

// The video picture: the controller's latest frame fitted inside the view on black. Tells the
// controller the size it shows, so frames are drawn for it. Holds nothing of the player: any
// number of surfaces can show the one video. Where the controller draws by OpenGL the picture
// is an OpenGL view; elsewhere (no OpenGL, headless) the surface paints the software frames
// itself.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    // `controller` may be null (no video output): the surface stays black.
    explicit VideoSurface(VideoController* controller, QWidget* parent = nullptr);
    ~VideoSurface() override;

    VideoController* controller() const { return controller_; }
    // The OpenGL view, or null while the controller draws no OpenGL.
    QOpenGLWidget* glView() const { return glView_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tellSize();
    void followRenderApi();
    void showFrame();

    QPointer<VideoController> controller_;
    QOpenGLWidget* glView_ = nullptr;
};
