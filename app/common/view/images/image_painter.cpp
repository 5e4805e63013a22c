/*
 * Fits pictures into boxes and draws them with the painter's state restored afterwards. targetRect
 * does the arithmetic for paint, which scales smoothly and clips to the box; the two copy
 * functions skip the fitting and turn smoothing off.
 */
#include "common/view/images/image_painter.h"

#include <QPainter>

#include <algorithm>

QRectF ImagePainter::targetRect(const QSizeF& imageSize, const QRectF& box, BoxFit fit) {
    // This also keeps the divisions below from dividing by zero; paint then draws nothing.
    if (imageSize.isEmpty() || box.isEmpty()) return {};
    const double sx = box.width() / imageSize.width();
    const double sy = box.height() / imageSize.height();
    QSizeF size = imageSize;
    switch (fit) {
        case BoxFit::fill:
            size = box.size();
            break;
        case BoxFit::contain:
            size = imageSize * std::min(sx, sy);
            break;
        case BoxFit::cover:
            // An image of 200 by 100 in a box of 100 by 100 has the factors 0.5 and 1: cover keeps
            // 200 by 100 and overflows sideways, contain gives 100 by 50.
            size = imageSize * std::max(sx, sy);
            break;
        case BoxFit::fitWidth:
            size = imageSize * sx;
            break;
        case BoxFit::fitHeight:
            size = imageSize * sy;
            break;
        case BoxFit::none:
            break;
        case BoxFit::scaleDown:
            // The cap of 1.0 means a small picture is never enlarged.
            size = imageSize * std::min(1.0, std::min(sx, sy));
            break;
    }
    QRectF rect(QPointF(), size);
    rect.moveCenter(box.center());
    return rect;
}

void ImagePainter::paint(QPainter& painter, const QRectF& box, const QImage& image, BoxFit fit) {
    const QRectF target = targetRect(image.deviceIndependentSize(), box, fit);
    if (target.isEmpty()) return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image);
    painter.restore();
}

void ImagePainter::copy(QPainter& painter, const QRectF& target, const QImage& image) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Intersecting keeps a clip the caller has set, such as rounded corners.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.drawImage(target, image);
    painter.restore();
}

void ImagePainter::copy(QPainter& painter, const QPointF& topLeft, const QPixmap& pixmap) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(QRectF(topLeft, pixmap.deviceIndependentSize()), Qt::IntersectClip);
    painter.drawPixmap(topLeft, pixmap);
    painter.restore();
}
