/*
 * Shows the downloads state as one of three looks of a tool button whose icon is drawn by hand. A
 * change in the watched manager runs refresh(), which picks the mode, shows or hides the button
 * and starts or stops the looping animation. The animation writes opacity_ and asks for a repaint;
 * paintEvent() reads opacity_ and mode_. The animation is set up before the first refresh(),
 * because that call may already start it.
 */
#include "podcasts/view/recent_downloads_button.h"

#include "common/view/theme/theme_controller.h"
#include "platform/state/state_scope.h"
#include "podcasts/view/recent_downloads.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// The usual ease-in-out curve (a cubic from (0.42, 0) to (0.58, 1)).
const QEasingCurve& recentDownloadsEaseInOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

// A filled disc with a downward arrow over a bar cut out of it: the same in every icon set.
void paintDownloadForOffline(QPainter& painter, const QRectF& box, const QColor& color) {
    // The shape is laid out on a 24 by 24 grid and scaled to the box, so in a 22 pixel box one
    // grid unit is about 0.92 pixels.
    const qreal s = box.width() / 24.0;
    auto at = [&](qreal x, qreal y) { return QPointF(box.x() + x * s, box.y() + y * s); };
    QPainterPath disc;
    disc.addEllipse(QRectF(at(2, 2), at(22, 22)));
    QPainterPath arrow;
    arrow.moveTo(at(11, 6.5));
    arrow.lineTo(at(13, 6.5));
    arrow.lineTo(at(13, 11.5));
    arrow.lineTo(at(15.6, 11.5));
    arrow.lineTo(at(12, 15.2));
    arrow.lineTo(at(8.4, 11.5));
    arrow.lineTo(at(11, 11.5));
    arrow.closeSubpath();
    arrow.addRect(QRectF(at(7.5, 16.5), at(16.5, 18)));
    // Cutting the arrow out, rather than painting it in a second colour, lets the button's
    // background show through.
    painter.fillPath(disc.subtracted(arrow), color);
}

}  // namespace

RecentDownloadsButton::RecentDownloadsButton(QWidget* parent)
    : QToolButton(parent), pulse_(new QVariantAnimation(this)) {
    setObjectName(u"recentDownloadsButton"_s);
    setAutoRaise(true);
    setToolTip(u"Recent Downloads"_s);
    // One pulse is up and down: 0..2, folded in the value handler.
    pulse_->setStartValue(0.0);
    pulse_->setEndValue(2.0);
    pulse_->setDuration(2 * pulseMs);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        opacity_ = pulseOpacity(int(value.toDouble() * pulseMs));
        update();
    });
    connect(this, &QToolButton::clicked, this, [this] { RecentDownloads::open(this); });
    downloads_ = StateScope::root().watch(downloadManagerProvider, [this] { refresh(); });
    refresh();
}

RecentDownloadsButton::Mode RecentDownloadsButton::modeFor(const DownloadManagerState* state) {
    if (!state) return Mode::hidden;
    // Active downloads win over finished ones, so one running beside three finished still pulses.
    if (!state->activeDownloads.isEmpty()) return Mode::pulsing;
    if (!state->recentDownloads.isEmpty()) return Mode::still;
    return Mode::hidden;
}

// Time past one cycle wraps, and the second half runs backwards. At 1500 ms the way is (2000 -
// 1500) / 1000 = 0.5, eased to 0.5, which gives 0.5 + 0.5 * 0.5 = 0.75. At 2000 ms it is back at
// lowOpacity, so loops join without a jump.
double RecentDownloadsButton::pulseOpacity(int elapsedMs) {
    const int cycle = elapsedMs % (2 * pulseMs);
    const double way =
        cycle <= pulseMs ? double(cycle) / pulseMs : double(2 * pulseMs - cycle) / pulseMs;
    return lowOpacity + (1.0 - lowOpacity) * recentDownloadsEaseInOut().valueForProgress(way);
}

bool RecentDownloadsButton::isPulseRunning() const {
    return pulse_->state() == QAbstractAnimation::Running;
}

void RecentDownloadsButton::refresh() {
    const Mode next = modeFor(downloads_.manager().valueOrNull());
    mode_ = next;
    setVisible(next != Mode::hidden);
    if (next == Mode::pulsing) {
        // A state change during a pulse must not reset opacity_, or the icon would jump to 0.5 in
        // mid-cycle.
        if (!isPulseRunning()) {
            opacity_ = lowOpacity;
            pulse_->start();
        }
    } else {
        pulse_->stop();
        opacity_ = 1.0;
    }
    update();
}

void RecentDownloadsButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ThemeController::current().colorScheme;
    painter.setOpacity(opacity_);
    const qreal side = 22;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    paintDownloadForOffline(painter, box,
                            mode_ == Mode::pulsing ? scheme.primary : scheme.onSurface);
}
