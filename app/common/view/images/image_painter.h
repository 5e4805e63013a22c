#pragma once

#include "common/view/images/box_fit.h"

#include <QImage>
#include <QPixmap>
#include <QRectF>

class QPainter;

// Draws a picture into a box the way a box fit asks, centred and clipped to the box.
class ImagePainter {
public:
    // The rectangle the whole picture is drawn into (it may exceed the box for cover).
    static QRectF targetRect(const QSizeF& imageSize, const QRectF& box, BoxFit fit);
    static void paint(QPainter& painter, const QRectF& box, const QImage& image, BoxFit fit);
    // Copies a picture made at the size it is drawn (a cell's cover or circle drawn on a
    // worker) into `target`. Unsmoothed and clipped to that rectangle, the painter copies it
    // line by line; smoothed, or under a clip of several rectangles, it would split the blend
    // over helper threads and wait for them, while the workers hold the cores.
    static void copy(QPainter& painter, const QRectF& target, const QImage& image);
    static void copy(QPainter& painter, const QPointF& topLeft, const QPixmap& pixmap);
};
