/*
 * Stacks the video surface, an optional overlay and a buffering spinner, and lays them out by hand
 * on each resize, as no layout manages them.
 */
#include "player/view/simple_full_height_video_player.h"

#include "common/view/controls/progress.h"
#include "player/view/video_surface.h"

SimpleFullHeightVideoPlayer::SimpleFullHeightVideoPlayer(VideoController* controller,
                                                         OverlayBuilder overlay, QWidget* parent)
    : QWidget(parent), surface_(new VideoSurface(controller, this)), spinner_(new Progress(this)) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // The overlay is created after the spinner and may cover it, hence the raise() when the
    // spinner is shown.
    if (overlay) overlay_ = overlay(this);
    spinner_->setColor(Qt::white);
    spinner_->setStrokeWidth(3);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->hide();
}

void SimpleFullHeightVideoPlayer::setBuffering(bool buffering) {
    spinner_->setVisible(buffering);
    if (buffering) spinner_->raise();
}

void SimpleFullHeightVideoPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface_->setGeometry(rect());
    // The QPointer turns null if the overlay is destroyed elsewhere.
    if (overlay_) {
        overlay_->setGeometry(rect());
        overlay_->raise();
    }
    const QSize s = spinner_->sizeHint();
    spinner_->setGeometry(QRect(rect().center() - QPoint(s.width() / 2, s.height() / 2), s));
    // Raised after the overlay, which has just been put on top.
    spinner_->raise();
}
