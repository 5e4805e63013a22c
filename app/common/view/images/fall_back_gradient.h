#pragma once

#include "common/view/icons/icon_data.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

// The gradient of the header and side-panel fall-backs: from the colour lightened by 0.1
// to the colour lightened by 0.6, both at 40 % opacity, top-left to bottom-right.
QLinearGradient fallBackGradient(const QRectF& box, const QColor& color);

// Paints a fall-back over the whole widget: the gradient in a box with rounded corners and
// the icon, `iconSide` square, in its middle.
void paintFallBack(QWidget* widget, const QColor& color, const IconData& icon, int iconSide,
                   const QColor& iconColor);
