/*
 * Fits a wanted window frame to the screens present: the screen with the largest overlap is
 * picked, the size is clamped to it, then the position is corrected.
 */
#include "platform/plugins/window_geometry.h"

#include <algorithm>

namespace {
qint64 overlap(const QRect& a, const QRect& b) {
    const QRect r = a.intersected(b);
    // 64-bit before multiplying, so a large area cannot overflow int.
    return r.isValid() ? qint64(r.width()) * r.height() : 0;
}
}  // namespace

QSize WindowGeometry::clampSize(QSize requested, QSize minimum, const QList<QRect>& screens) {
    int w = requested.width();
    int h = requested.height();
    if (!screens.isEmpty()) {
        int maxW = 0, maxH = 0;
        for (const QRect& s : screens) {
            maxW = std::max(maxW, s.width());
            maxH = std::max(maxH, s.height());
        }
        w = std::min(w, maxW);
        h = std::min(h, maxH);
    }
    // Applied last, so the minimum beats the screen limit: width 500 with minimum 800 on a 600
    // wide screen gives 800.
    return {std::max(w, minimum.width()), std::max(h, minimum.height())};
}

QRect WindowGeometry::fit(QRect frame, QSize minimum, const QList<QRect>& screens) {
    if (screens.isEmpty()) return {frame.topLeft(), clampSize(frame.size(), minimum, screens)};
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& s : screens) {
        // Strictly greater: on a tie the earlier screen stays, and a screen without overlap is
        // never picked.
        if (const qint64 o = overlap(frame, s); o > bestOverlap) {
            best = &s;
            bestOverlap = o;
        }
    }
    const QRect screen = best ? *best : screens.first();
    // Within this screen where possible.
    const QSize size = clampSize(frame.size(), minimum, {screen});
    QRect result(best ? frame.topLeft() : QPoint(), size);
    if (!best) result.moveCenter(screen.center());
    if (result.right() > screen.right()) result.moveRight(screen.right());
    if (result.bottom() > screen.bottom()) result.moveBottom(screen.bottom());
    // Left and top come after right and bottom, so a frame larger than the screen keeps its top
    // left corner visible.
    if (result.left() < screen.left()) result.moveLeft(screen.left());
    if (result.top() < screen.top()) result.moveTop(screen.top());
    return result;
}
