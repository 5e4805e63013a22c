#include "local_audio/view/round_covers.h"

#include <QPainter>
#include <QPainterPath>

void RoundCovers::paint(QPainter& painter, const QRect& circle, const QList<QImage>& images) {
    auto drawInto = [&painter](const QRectF& box, const QImage& image) {
        const QSizeF drawn = QSizeF(image.size()).scaled(box.size(), Qt::IgnoreAspectRatio);
        painter.drawImage(QRectF(box.topLeft(), drawn), image);
    };
    if (images.isEmpty()) return;
    if (images.size() >= 4) {
        const double half = circle.width() / 2.0;
        for (int i = 0; i < 4; ++i)
            drawInto(QRectF(circle.x() + (i % 2) * half, circle.y() + (i / 2) * half, half, half),
                     images[i]);
        return;
    }
    drawInto(circle, images[0]);
    if (images.size() >= 2) {
        // The second over the bottom-left half, cut along the diagonal.
        QPainterPath half;
        half.moveTo(circle.topLeft());
        half.lineTo(circle.bottomRight() + QPointF(1, 1));
        half.lineTo(circle.bottomLeft() + QPointF(0, 1));
        half.closeSubpath();
        painter.save();
        painter.setClipPath(half, Qt::IntersectClip);
        drawInto(circle, images[1]);
        painter.restore();
    }
}
