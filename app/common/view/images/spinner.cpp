#include "common/view/images/spinner.h"

#include <QPainter>
#include <QVariantAnimation>

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toDouble();
        update();
    });
}

bool Spinner::isSpinning() const { return spin_->state() == QAbstractAnimation::Running; }

void Spinner::showEvent(QShowEvent*) { spin_->start(); }

void Spinner::hideEvent(QHideEvent*) { spin_->stop(); }

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height()) - strokeWidth_;
    if (side <= 0) return;
    QRectF r(0, 0, side, side);
    r.moveCenter(QRectF(rect()).center());
    QPen pen(palette().color(QPalette::Highlight), strokeWidth_);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawArc(r, int(-phase_ * 360 * 16), 270 * 16);
}
