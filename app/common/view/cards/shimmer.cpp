/*
 * Fills a rounded rectangle with a gradient whose bright middle sweeps from left to right. Showing
 * a widget adds it to the shared clock and hiding it takes it out; the clock's animation starts
 * with the first member and stops when the set is empty. On each animation step the clock stores
 * the phase and calls update() on its members, and their paintEvent reads that phase back, so
 * placeholders of equal width move in step.
 */
#include "common/view/cards/shimmer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QVariantAnimation>

namespace {

// One clock for all shimmers that are shown.
class ShimmerClock : public QObject {
public:
    static ShimmerClock& instance() {
        static auto* clock = new ShimmerClock;
        return *clock;
    }
    double phase() const { return phase_; }
    void add(QWidget* w) {
        widgets_.insert(w);
        if (animation_.state() != QAbstractAnimation::Running) animation_.start();
    }
    void remove(QWidget* w) {
        widgets_.remove(w);
        if (widgets_.isEmpty()) animation_.stop();
    }

private:
    ShimmerClock() {
        animation_.setStartValue(0.0);
        animation_.setEndValue(1.0);
        animation_.setDuration(1500);
        // Loops without end; only remove() stops it, once no widget is left.
        animation_.setLoopCount(-1);
        QObject::connect(&animation_, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& v) {
                             phase_ = v.toDouble();
                             for (QWidget* w : std::as_const(widgets_)) w->update();
                         });
    }
    QVariantAnimation animation_;
    QSet<QWidget*> widgets_;
    double phase_ = 0;
};

}  // namespace

Shimmer::Shimmer(QColor base, QColor highlight, double radius, QWidget* parent)
    : QWidget(parent), base_(base), highlight_(highlight), radius_(radius) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shimmer::showEvent(QShowEvent*) {
    ShimmerClock::instance().add(this);
}

void Shimmer::hideEvent(QHideEvent*) {
    ShimmerClock::instance().remove(this);
}

void Shimmer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double phase = ShimmerClock::instance().phase();
    const double w = width();
    // The gradient is one width long and travels two. At width 200 it spans -200..0 at phase 0,
    // 0..200 at 0.5 and 200..400 at 1. Both ends of the loop show plain base colour, so the
    // restart is not seen.
    QLinearGradient g(QPointF(-w + 2 * w * phase, 0), QPointF(2 * w * phase, 0));
    g.setColorAt(0, base_);
    g.setColorAt(0.5, highlight_);
    g.setColorAt(1, base_);
    QPainterPath path;
    path.addRoundedRect(rect(), radius_, radius_);
    p.fillPath(path, g);
}
