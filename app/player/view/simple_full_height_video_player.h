#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class Progress;
class VideoController;
class VideoSurface;

// The video filling its area, fitted on black, with the overlay controls that `overlay`
// builds on top and a white spinner in the middle while the video waits for the network.
class SimpleFullHeightVideoPlayer : public QWidget {
    Q_OBJECT
public:
    using OverlayBuilder = std::function<QWidget*(QWidget* parent)>;

    SimpleFullHeightVideoPlayer(VideoController* controller, OverlayBuilder overlay,
                                QWidget* parent = nullptr);

    VideoSurface* surface() const { return surface_; }
    QWidget* overlay() const { return overlay_; }
    Progress* bufferingIndicator() const { return spinner_; }
    void setBuffering(bool buffering);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    VideoSurface* surface_;
    QPointer<QWidget> overlay_;
    Progress* spinner_;
};
