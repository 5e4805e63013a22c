#include "common/view/images/fall_back_gradient.h"

#include "common/view/theme/color_x.h"

QLinearGradient fallBackGradient(const QRectF& box, const QColor& color) {
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, ColorX::withAlpha(ColorX::scale(color, 0.1), 0.4));
    g.setColorAt(1, ColorX::withAlpha(ColorX::scale(color, 0.6), 0.4));
    return g;
}
