/*
 * Maps a value range onto a painted track and pointer positions back onto values. The owner feeds
 * position and buffer through setRange(), while a drag writes the value itself and reports it
 * through the seek callback. Painting and hit testing share trackRect(), so the thumb sits under
 * the pointer that placed it.
 */
#include "player/view/track_slider.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_styles.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TrackSlider::TrackSlider(QWidget* parent) : QWidget(parent) {
    // The position changes every second: keep the repaint to this widget alone.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(false);
}

void TrackSlider::setRange(qint64 maximum, qint64 value, std::optional<qint64> buffer) {
    // At least 1, since painting divides by the maximum; an unknown length of 0 with value 5
    // becomes 1 of 1.
    maximum = std::max<qint64>(maximum, 1);
    value = std::clamp<qint64>(value, 0, maximum);
    if (maximum == maximum_ && value == value_ && buffer == buffer_) return;
    maximum_ = maximum;
    // During a drag the pointer owns the value, or each position update would pull the thumb away
    // from it.
    if (!dragging_) value_ = value;
    buffer_ = buffer;
    update();
}

void TrackSlider::setLook(int trackHeight, int thumbRadius, bool roundedTrack) {
    trackHeight_ = trackHeight;
    thumbRadius_ = thumbRadius;
    rounded_ = roundedTrack;
    updateGeometry();
    update();
}

QSize TrackSlider::sizeHint() const {
    return {200, std::max(trackHeight_, thumbRadius_ * 2)};
}

QRectF TrackSlider::trackRect() const {
    // Inset by the thumb's radius, so the thumb stays inside the widget at both ends: 200 wide
    // with radius 6 leaves a track from 6 to 194.
    const qreal inset = thumbRadius_;
    return QRectF(inset, (height() - trackHeight_) / 2.0, std::max<qreal>(0, width() - 2 * inset),
                  trackHeight_);
}

qint64 TrackSlider::valueAt(int x) const {
    const QRectF track = trackRect();
    if (track.width() <= 0) return 0;
    const double fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    // Adding 0.5 rounds to the nearest value. On that 188 wide track, x 100 is the fraction 0.5;
    // with a maximum of 5 that is 2.5, reported as 3.
    return std::clamp<qint64>(qint64(fraction * maximum_ + 0.5), 0, maximum_);
}

void TrackSlider::paintEvent(QPaintEvent*) {
    const ThemeData& theme = ThemeController::current();
    const QColor onSurface = theme.colorScheme.onSurface;
    const QColor inactive = ColorX::withAlpha(onSurface, 0.2);
    const QColor active = ColorX::withAlpha(onSurface, 0.85);
    const QColor buffered = ColorX::withAlpha(onSurface, 0.25);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const double played = double(value_) / double(maximum_);
    if (rounded_) {
        CustomTrackShape::paint(p, track, buffer_ ? double(*buffer_) / double(maximum_) : 0,
                                buffered, inactive);
        // The transparent rest keeps the buffered part from the first pass visible beyond the
        // played one.
        CustomTrackShape::paint(p, track, played, active, Qt::transparent);
    } else {
        // The colours are translucent and stack, so the order runs from the whole track to the
        // buffered and then the played part.
        p.fillRect(track, inactive);
        if (buffer_) {
            p.fillRect(QRectF(track.left(), track.top(),
                              track.width() * double(*buffer_) / double(maximum_), track.height()),
                       buffered);
        }
        p.fillRect(QRectF(track.left(), track.top(), track.width() * played, track.height()),
                   active);
    }
    if (thumbRadius_ > 0) {
        const QPointF centre(track.left() + track.width() * played, height() / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawEllipse(centre + QPointF(0, 1.5), thumbRadius_, thumbRadius_);
        p.setBrush(Qt::white);
        p.drawEllipse(centre, thumbRadius_, thumbRadius_);
    }
}

void TrackSlider::dragTo(int x) {
    const qint64 value = valueAt(x);
    value_ = value;
    update();
    // Many pixels can map to one value, so the callback runs just when the value differs from the
    // last one reported.
    if (lastReported_ != value) {
        lastReported_ = value;
        if (onSeek_) onSeek_(value);
    }
}

void TrackSlider::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    // Forgets the previous drag, so a new press reports even the value that drag ended on.
    lastReported_.reset();
    dragTo(int(event->position().x()));
}

void TrackSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) dragTo(int(event->position().x()));
}

void TrackSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_) dragTo(int(event->position().x()));
    // Cleared last: a setRange() made from within the callback still leaves the dragged value
    // alone.
    dragging_ = false;
}
