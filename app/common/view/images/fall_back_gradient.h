#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

// The gradient of the header and side-panel fall-backs: from the colour lightened by 0.1
// to the colour lightened by 0.6, both at 40 % opacity, top-left to bottom-right.
QLinearGradient fallBackGradient(const QRectF& box, const QColor& color);
