/*
 * Paints a heart or star that draws its outline, pulses and fills when its state changes.
 * setFilled starts an animation whose value is the elapsed time in milliseconds; each new value
 * repaints, and paintEvent asks frameAt for the outline, scale and fill at that time and applies
 * them to the shape from path. With an icon set other than 0 nothing is animated and a pixmap from
 * Iconz is drawn instead.
 */
#include "common/view/buttons/animated_glyph.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"

#include <QPainter>
#include <QPolygonF>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace {

int iconSide() {
    const int size = ThemeController::current().iconSize;
    return size > 0 ? size : 24;
}

}  // namespace

AnimatedGlyph::Frame AnimatedGlyph::frameAt(Kind kind, bool filled, double ms) {
    Frame f;
    const double smallest = kind == Kind::heart ? 0.8 : 0.75;
    if (ms < 300) {
        const double t = std::clamp(ms / 300.0, 0.0, 1.0);
        f.outline = t * t;
    }
    if (ms >= 300 && ms < 400) {
        f.scale = 1 - (1 - smallest) * (ms - 300) / 100.0;
    } else if (ms >= 400 && ms < 500) {
        f.scale = smallest + (1 - smallest) * (ms - 400) / 100.0;
    }
    f.fill = !filled ? 0 : ms <= 300 ? 0 : std::min(1.0, (ms - 300) / 200.0);
    return f;
}

QPainterPath AnimatedGlyph::path(Kind kind) {
    QPainterPath p;
    if (kind == Kind::heart) {
        p.moveTo(12, 20.5);
        p.cubicTo(5, 15, 2.5, 12, 2.5, 8.5);
        p.cubicTo(2.5, 5.5, 4.8, 3.5, 7.5, 3.5);
        p.cubicTo(9.4, 3.5, 11, 4.6, 12, 6.2);
        p.cubicTo(13, 4.6, 14.6, 3.5, 16.5, 3.5);
        p.cubicTo(19.2, 3.5, 21.5, 5.5, 21.5, 8.5);
        p.cubicTo(21.5, 12, 19, 15, 12, 20.5);
        p.closeSubpath();
        return p;
    }
    // Ten corners, 36 degrees apart and starting straight up, alternate between radius 9.5 and
    // 4.2: the first is at (12, 3), the sixth, an inner one, at (12, 16.7).
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 9.5 : 4.2;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
    }
    p.addPolygon(star);
    p.closeSubpath();
    return p;
}

AnimatedGlyph::AnimatedGlyph(Kind kind, bool filled, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), kind_(kind), filled_(filled), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks go to the widget that holds the glyph.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(iconSide(), iconSide());
}

QSize AnimatedGlyph::sizeHint() const {
    return {iconSide(), iconSide()};
}

bool AnimatedGlyph::animatedSet() {
    return Iconz::iconSetIndex() == 0;
}

bool AnimatedGlyph::isAnimating() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void AnimatedGlyph::setColor(std::optional<QColor> color) {
    color_ = std::move(color);
    update();
}

void AnimatedGlyph::setFilled(bool filled) {
    if (filled == filled_) return;
    filled_ = filled;
    if (!animatedSet()) {
        update();
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(durationMs);
        animation_->setStartValue(0.0);
        animation_->setEndValue(double(durationMs));
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            progressMs_ = v.toDouble();
            update();
        });
    }
    // A change in mid-run starts over from the beginning.
    animation_->stop();
    progressMs_ = 0;
    animation_->start();
}

void AnimatedGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = color_.value_or(ThemeController::current().iconColor);
    const int side = std::min(width(), height());
    if (!animatedSet()) {
        const IconData icon = kind_ == Kind::heart
                                  ? (filled_ ? Iconz::heartFilled() : Iconz::heart())
                                  : (filled_ ? Iconz::starFilled() : Iconz::star());
        QRect r(0, 0, side, side);
        r.moveCenter(rect().center());
        p.drawPixmap(r, Iconz::pixmap(icon, side, color, devicePixelRatioF()));
        return;
    }
    const Frame f = frameAt(kind_, filled_, progressMs_);
    // The last translation applies first: the grid's centre (12, 12) goes to the origin, is
    // scaled, then lands on the widget's centre, so the pulse shrinks towards the middle. The pen
    // is scaled too: 2 units are 3 pixels at side 36 and scale 1.
    p.translate(rect().center());
    p.scale(side / 24.0 * f.scale, side / 24.0 * f.scale);
    p.translate(-12, -12);
    const QPainterPath outline = path(kind_);
    if (filled_ && f.fill > 0) {
        QColor fill = color;
        fill.setAlphaF(color.alphaF() * f.fill);
        p.fillPath(outline, fill);
    }
    QPen pen(color, 2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (f.outline >= 1) {
        p.drawPath(outline);
        return;
    }
    // The outline drawn so far.
    QPolygonF drawn;
    const int steps = 64;
    // An outline of 0.25 takes i from 0 to 16, which gives 17 points; at 0 there is a single point
    // and no line is drawn.
    for (int i = 0; i <= steps * f.outline; ++i) drawn << outline.pointAtPercent(double(i) / steps);
    if (drawn.size() > 1) p.drawPolyline(drawn);
}
