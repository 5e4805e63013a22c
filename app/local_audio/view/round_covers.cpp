/*
 * Draws covers into one round image. `draw` clips to the circle, then paints the card colour, the
 * covers and the band in that order, so the card shows where there is no cover and the band lies
 * over the covers. `paintCovers` relies on that clip being set.
 */
#include "local_audio/view/round_covers.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The covers into `circle` (the caller clips).
void paintCovers(QPainter& painter, const QRect& circle, const QList<QImage>& images) {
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
        // `QRect::bottomRight()` is the last pixel inside, so one is added to reach the true
        // corner: for a side of 100 it is (99, 99) and the diagonal ends at (100, 100).
        half.moveTo(circle.topLeft());
        half.lineTo(circle.bottomRight() + QPointF(1, 1));
        half.lineTo(circle.bottomLeft() + QPointF(0, 1));
        half.closeSubpath();
        painter.save();
        // Intersecting keeps the caller's circle; replacing the clip would let the second cover
        // paint the corner outside it.
        painter.setClipPath(half, Qt::IntersectClip);
        drawInto(circle, images[1]);
        painter.restore();
    }
}

}  // namespace

QImage RoundCovers::draw(int pixelSide, qreal pixelRatio, const QList<QImage>& images,
                         const Style& style) {
    // A side of zero would give a null image, which cannot be painted on.
    const int side = qMax(1, pixelSide);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect circle(0, 0, side, side);
        QPainterPath round;
        round.addEllipse(circle);
        painter.setClipPath(round);
        painter.fillRect(circle, style.card);
        paintCovers(painter, circle, images);
        if (style.bandHeight > 0) {
            painter.fillRect(
                QRect(0, circle.center().y() - style.bandHeight / 2, side, style.bandHeight),
                style.band);
        }
    }
    // Set after painting, so that the coordinates above are plain image pixels; a side of 320 at
    // ratio 2 then shows 160 wide.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}
