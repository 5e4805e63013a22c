#pragma once

#include <QRect>

// The parts of a picture card in its grid cell, shared by the album and podcast grids: a
// square picture centred at the top, the caption below it and the round play button over the
// picture's lower trailing corner.
struct CardGeometry {
    static QRect pictureRect(const QRect& cell, int side) {
        return {cell.x() + (cell.width() - side) / 2, cell.y() + 4, side, side};
    }
    static QRect captionRect(const QRect& picture) {
        return {picture.x(), picture.bottom() + 1, picture.width(), 50};
    }
    static QRect playButtonRect(const QRect& picture) {
        return {picture.right() - 44, picture.bottom() - 44, 36, 36};
    }
};
