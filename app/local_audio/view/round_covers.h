#pragma once

#include <QImage>
#include <QList>
#include <QRect>

class QPainter;

// Up to four covers in a circle (the caller clips): one whole, two or three as the first with
// the second cut diagonally over its bottom-left half, four or more as a 2 x 2 grid.
class RoundCovers {
public:
    static void paint(QPainter& painter, const QRect& circle, const QList<QImage>& images);
};
