#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the main window may go: within the minimum size and on a screen that exists.
class WindowGeometry {
public:
    // `requested` shrunk to the largest available screen area and grown to `minimum`
    // (the minimum wins on a screen smaller than it). No screens: only the minimum applies.
    static QSize clampSize(QSize requested, QSize minimum, const QList<QRect>& screens);

    // `frame` with its size clamped, moved onto the screen it overlaps most, or centred on
    // the first (primary) screen when it overlaps none (a monitor that is gone).
    static QRect fit(QRect frame, QSize minimum, const QList<QRect>& screens);
};
