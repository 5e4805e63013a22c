/*
 * Draws a disc in layers, from the bottom up: grey base, coloured sweep, pale label, outlines and
 * faint grooves. Each radius is a fraction of the outer one, so the disc scales with its box,
 * while the padding and pen widths stay fixed.
 */
#include "common/view/images/cover_background.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

CoverBackground::CoverBackground(double dimension, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(qRound(dimension), qRound(dimension));
}

void CoverBackground::paint(QPainter& p, const QRectF& box) {
    const QRectF square = box.adjusted(8, 8, -8, -8);
    // A box 16 wide or less has nothing left after the padding.
    if (square.width() <= 0) return;
    const double r = square.width() / 2;
    const QPointF c = square.center();
    const QColor grey300(0xFFE0E0E0u), grey400(0xFFBDBDBDu), grey500(0xFF9E9E9Eu);
    const QColor teal = QColor::fromRgba(0x4D009688u);    // teal 500 at 30 %
    const QColor purple = QColor::fromRgba(0x4D9C27B0u);  // purple 500 at 30 %

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(c, r, r);
    // Under the odd-even rule the inner circle becomes a hole. As this path is the clip, the full
    // ellipses below leave the centre unpainted.
    ring.addEllipse(c, 0.15 * r, 0.15 * r);
    p.setClipPath(ring, Qt::IntersectClip);

    p.setPen(Qt::NoPen);
    // The opaque base shows through the sweep, whose teal and purple are translucent.
    p.setBrush(grey400);
    p.drawEllipse(c, r, r);

    // Qt's conical gradient turns counter-clockwise from its angle: mirror the stops so the
    // colours follow the clockwise sweep from the right.
    QConicalGradient sweep(c, 0);
    const std::pair<double, QColor> stops[] = {{0, grey400},   {0.16, teal}, {0.33, purple},
                                               {0.5, grey400}, {0.66, teal}, {0.83, purple},
                                               {1.0, grey400}};
    // Teal at 0.16 is set at 0.84, for example.
    for (const auto& [at, colour] : stops) sweep.setColorAt(1.0 - at, colour);
    p.setBrush(sweep);
    p.drawEllipse(c, 0.98 * r, 0.98 * r);

    p.setBrush(grey300);
    p.drawEllipse(c, 0.35 * r, 0.35 * r);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey500, 1));
    p.drawEllipse(c, 0.35 * r, 0.35 * r);
    p.drawEllipse(c, 0.98 * r, 0.98 * r);

    QColor groove = grey500;
    groove.setAlphaF(0.1);
    p.setPen(QPen(groove, 1));
    // Grooves begin outside the label's edge at 0.35 r: with r = 100 at 45, then 50, 55 and so on,
    // inside the rim at 98.
    for (double radius = 0.45 * r; radius < 0.95 * r; radius += 0.05 * r) {
        p.drawEllipse(c, radius, radius);
    }
    p.restore();
}

void CoverBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect());
}
