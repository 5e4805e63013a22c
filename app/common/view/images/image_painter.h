#pragma once

#include "common/view/images/box_fit.h"

#include <QImage>
#include <QRectF>

class QPainter;

// Draws a picture into a box the way a box fit asks, centred and clipped to the box.
class ImagePainter {
public:
    // The rectangle the whole picture is drawn into (it may exceed the box for cover).
    static QRectF targetRect(const QSizeF& imageSize, const QRectF& box, BoxFit fit);
    static void paint(QPainter& painter, const QRectF& box, const QImage& image, BoxFit fit);
};
