#pragma once

#include "common/util/color/color_scheme.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QBoxLayout;
class QPainter;
class QWidget;

// Small shared styles of the theme library.
class ThemeStyles {
public:
    // A circular icon button on the outline colour at alpha 80 of 255, on-surface icon, hover and
    // focus in the primary colour at alpha 80. A style sheet for one QToolButton.
    static QString translucentIconButtonStyle(const ColorScheme& scheme, int diameter);
    // A circular icon button on the outline colour lightened (light) or darkened (dark), icon in
    // the primary colour.
    static QString tonedIconButtonStyle(const ColorScheme& scheme, int diameter);

    // Fills `layout` with `children` and gaps of 5 by `heightGap` between each two; with
    // `expandAll` the children share the free space equally.
    static void space(QBoxLayout* layout, const QList<QWidget*>& children, bool expandAll = false,
                      int heightGap = 5);
};

// The slider track of the player and of the seed-colour family: a rounded track whose played
// part is exactly as tall as the rest.
class CustomTrackShape {
public:
    static void paint(QPainter& painter, const QRectF& track, double playedFraction,
                      const QColor& activeColor, const QColor& inactiveColor);
};
