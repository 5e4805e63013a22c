/*
 * Lays out one child inside a margin and paints a translucent rounded box across the whole widget
 * behind it.
 */
#include "player/view/overlay_container.h"

#include <QHBoxLayout>
#include <QPainter>

OverlayContainer::OverlayContainer(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(child_);
}

void OverlayContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 138));
    // A radius of 90 on a box this small is a full rounding.
    const qreal radius = std::min<qreal>(90, std::min(width(), height()) / 2.0);
    // A box of 50 by 50 gets radius 25 and becomes a circle; one of 80 by 50 gets 25 and becomes a
    // pill.
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
