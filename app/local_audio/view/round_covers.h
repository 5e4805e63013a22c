#pragma once

#include <QColor>
#include <QImage>
#include <QList>

// Up to four covers in a circle: one whole, two or three as the first with the second cut
// diagonally over its bottom-left half, four or more as a 2 x 2 grid.
class RoundCovers {
public:
    // What the circle is drawn with besides its covers.
    struct Style {
        QColor card;
        // A band across the middle (the cell writes its name over it), in pixels of the
        // image; 0 for none.
        int bandHeight = 0;
        QColor band;
        bool operator==(const Style&) const = default;
    };

    // The whole round picture, `pixelSide` pixels square, transparent outside the circle.
    // Plain image work, so a worker draws it and the UI thread only copies it.
    static QImage draw(int pixelSide, qreal pixelRatio, const QList<QImage>& images,
                       const Style& style);
};
