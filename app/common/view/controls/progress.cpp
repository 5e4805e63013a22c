/*
 * Draws a ring that shows either a fixed share or a turning arc, and supplies the endless loop
 * that drives such indicators. Whether a value is set decides the mode: the loop runs only while
 * the widget is shown without one. Colours are looked up at each paint, so an unset colour follows
 * the theme.
 */
#include "common/view/controls/progress.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {
bool verdelLook() {
    return ThemeController::current().family == ThemeFamily::verdel;
}

}  // namespace

// Returned stopped, so the caller starts it. The owner is both parent and connection context: the
// callback ends with it and may capture it.
QVariantAnimation* progressLoop(QObject* owner, int ms, std::function<void(qreal)> onValue) {
    auto* a = new QVariantAnimation(owner);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(ms);
    a->setLoopCount(-1);
    QObject::connect(a, &QVariantAnimation::valueChanged, owner,
                     [onValue](const QVariant& v) { onValue(v.toReal()); });
    return a;
}

Progress::Progress(QWidget* parent) : QWidget(parent) {
    spin_ = progressLoop(this, 1400, [this](qreal v) {
        phase_ = v;
        update();
    });
}

Progress::~Progress() = default;

void Progress::setValue(std::optional<double> value) {
    value_ = value;
    // A hidden widget leaves the loop alone; showEvent starts it later if there is still no value.
    if (isVisible()) {
        if (value_)
            spin_->stop();
        else
            spin_->start();
    }
    update();
}

void Progress::setColor(const QColor& color) {
    color_ = color;
    update();
}
void Progress::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}
void Progress::setStrokeWidth(qreal width) {
    strokeWidth_ = width;
    update();
}

QColor Progress::indicatorColor() const {
    return color_.isValid() ? color_ : ThemeController::current().colorScheme.primary;
}

QColor Progress::trackColor() const {
    const auto& scheme = ThemeController::current().colorScheme;
    if (verdelLook())
        return background_.isValid() ? background_ : ColorX::withAlpha(scheme.onSurface, 0.1);
    // An invalid colour tells paintEvent to skip the track.
    if (!value_) return {};
    return background_.isValid() ? background_ : ColorX::withAlpha(scheme.primary, 0.3);
}

void Progress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the outline, so the circle shrinks by one stroke to stay inside. At 36 by
    // 36 with stroke 3, the side is 33 and the offset 1.5.
    const qreal side = qMin(width(), height()) - strokeWidth_;
    const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    const QColor track = trackColor();
    if (track.isValid()) {
        p.setPen(QPen(track, strokeWidth_, Qt::SolidLine, Qt::FlatCap));
        p.drawEllipse(r);
    }
    p.setPen(QPen(indicatorColor(), strokeWidth_, Qt::SolidLine,
                  verdelLook() ? Qt::FlatCap : Qt::RoundCap));
    if (value_) {
        // Qt counts arcs in sixteenths of a degree, and a negative span runs clockwise, here from
        // twelve o'clock. A value of 0.25 gives -1440, a quarter; values outside 0 to 1 are
        // clamped.
        const int span = -qRound(qBound(0.0, *value_, 1.0) * 360 * 16);
        p.drawArc(r, 90 * 16, span);
    } else {
        // An arc that grows and shrinks while it turns.
        const qreal sweep = 30 + 240 * (0.5 - 0.5 * std::cos(phase_ * 2 * M_PI));
        // The sweep goes from 30 degrees at phase 0 to 270 at 0.5 and back to 30, while the start
        // makes two full turns. Both ends of the loop therefore match and it repeats without a
        // jump.
        p.drawArc(r, qRound((90 - phase_ * 720) * 16), -qRound(sweep * 16));
    }
}

void Progress::showEvent(QShowEvent* e) {
    if (!value_) spin_->start();
    QWidget::showEvent(e);
}

void Progress::hideEvent(QHideEvent* e) {
    spin_->stop();
    QWidget::hideEvent(e);
}
