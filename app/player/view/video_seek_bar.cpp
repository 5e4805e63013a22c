/*
 * Draws the playback progress and turns presses and drags into seeks. Three listeners copy
 * position, duration and buffer from their managers into members and repaint, and painting works
 * from these copies. During a press or drag dragged_ stands in for the position, so position
 * changes coming in don't pull the thumb away; the release clears it and sends a single seek to
 * the position manager.
 */
#include "player/view/video_seek_bar.h"

#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/buffer_manager.h"
#include "player/manager/duration_manager.h"
#include "player/manager/position_manager.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal kSeekBarHeight = 2.4;
constexpr qreal kSeekThumbDiameter = 12.8;
constexpr int kSeekMargin = 20;

double seekFraction(std::optional<Duration> value, std::optional<Duration> total) {
    // A missing or zero total gives 0 and avoids the division; 30 s of 120 s gives 0.25, and a
    // value past the total is held at 1.
    if (!value || !total || total->count() <= 0) return 0;
    return std::clamp(double(value->count()) / double(total->count()), 0.0, 1.0);
}
}  // namespace

VideoSeekBar::VideoSeekBar(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setFixedHeight(areaHeight);
    setCursor(Qt::PointingHandCursor);
    positionWatch_ =
        scope.listen(positionManagerProvider,
                     [this](const std::optional<Duration>*, const std::optional<Duration>& v) {
                         position_ = v;
                         update();
                     });
    durationWatch_ =
        scope.listen(durationManagerProvider,
                     [this](const std::optional<Duration>*, const std::optional<Duration>& v) {
                         duration_ = v;
                         update();
                     });
    bufferWatch_ = scope.listen(bufferManagerProvider, [this](const std::optional<Duration>*,
                                                              const std::optional<Duration>& v) {
        buffer_ = v;
        update();
    });
    // The listeners store later changes; these reads supply the values to start from.
    position_ = scope.read(positionManagerProvider).state();
    duration_ = scope.read(durationManagerProvider).state();
    buffer_ = scope.read(bufferManagerProvider).state();
}

double VideoSeekBar::playedFraction() const {
    return seekFraction(dragged_ ? dragged_ : position_, duration_);
}

double VideoSeekBar::bufferedFraction() const {
    return seekFraction(buffer_, duration_);
}

// At a height of 36 the track's top is 36 - 6.4 - 1.2 = 28.4 and its centre 29.6, so the thumb
// ends exactly at the widget's lower edge.
QRectF VideoSeekBar::trackRect() const {
    // Aligned to the bottom centre of its area, inside the margin.
    const qreal y = height() - kSeekThumbDiameter / 2 - kSeekBarHeight / 2;
    return QRectF(kSeekMargin, y, std::max(0, width() - 2 * kSeekMargin), kSeekBarHeight);
}

void VideoSeekBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = trackRect();
    const auto fill = [&](double fraction, int alpha) {
        painter.setBrush(QColor(255, 255, 255, alpha));
        painter.drawRect(
            QRectF(track.left(), track.top(), track.width() * fraction, track.height()));
    };
    // Each stretch starts at the left edge and blends with those beneath, so the white is densest
    // where all three overlap.
    fill(1.0, 77);
    fill(bufferedFraction(), 153);
    fill(playedFraction(), 230);
    painter.setBrush(Qt::white);
    const QPointF centre(track.left() + track.width() * playedFraction(), track.center().y());
    painter.drawEllipse(centre, kSeekThumbDiameter / 2, kSeekThumbDiameter / 2);
}

void VideoSeekBar::seekTo(double x) {
    // Without a duration a press sets no dragged_, and the release then has nothing to send.
    if (!duration_ || duration_->count() <= 0) return;
    const QRectF track = trackRect();
    const double fraction =
        track.width() > 0 ? std::clamp((x - track.left()) / track.width(), 0.0, 1.0) : 0;
    // Cuts to whole seconds: 0.259 of a 100 s video becomes 25 s.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*duration_ * fraction);
    dragged_ = Duration(seconds);
    update();
}

void VideoSeekBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    seekTo(event->position().x());
}

void VideoSeekBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) seekTo(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void VideoSeekBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragged_) return QWidget::mouseReleaseEvent(event);
    // Emptied before the seek starts, so the thumb follows position_ again from here on.
    const Duration target = *std::exchange(dragged_, std::nullopt);
    detachLogged(scope_.read(positionManagerProvider).seek(target), u"VideoSeekBar"_s);
    update();
}
