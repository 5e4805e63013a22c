/*
 * Draws a turning quarter arc whose phase comes from a looping animation. Showing the widget
 * starts the loop and hiding it stops it, so a hidden ring doesn't go on asking for repaints.
 */
#include "podcasts/view/podcast_icon_button_progress.h"

#include "common/view/build_context_x.h"
#include "common/view/controls/progress.h"

#include <QPainter>
#include <QVariantAnimation>

PodcastIconButtonProgress::PodcastIconButtonProgress(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    spin_ = progressLoop(this, 1200, [this](qreal v) {
        phase_ = v;
        update();
    });
}

void PodcastIconButtonProgress::paint(QPainter* painter, const QRectF& rect, double phase,
                                      const QColor& color) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so half its width is added: 1.5 + 2 / 2 = 2.5 leaves the
    // outer edge 1.5 inside the rectangle.
    const double in = inset + strokeWidth / 2;
    // Qt counts sixteenths of a degree anticlockwise from three o'clock, so the minus turns the
    // arc clockwise: phase 0.25 starts at -1440, which is six o'clock.
    painter->drawArc(rect.adjusted(in, in, -in, -in), int(-phase * 360 * 16), 90 * 16);
    painter->restore();
}

void PodcastIconButtonProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(&painter, QRectF(rect()), phase_, BuildContextX::colorScheme().primary);
}

void PodcastIconButtonProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void PodcastIconButtonProgress::hideEvent(QHideEvent* event) {
    spin_->stop();
    QWidget::hideEvent(event);
}
