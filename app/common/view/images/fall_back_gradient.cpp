/*
 * Supplies the translucent gradient shared by fall-back pictures and paints it with a centred
 * icon. paintFallBack opens its own painter on the widget, so call it from that widget's
 * paintEvent with no other painter active.
 */
#include "common/view/images/fall_back_gradient.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

QLinearGradient fallBackGradient(const QRectF& box, const QColor& color) {
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, ColorX::withAlpha(ColorX::scale(color, 0.1), 0.4));
    g.setColorAt(1, ColorX::withAlpha(ColorX::scale(color, 0.6), 0.4));
    return g;
}

void paintFallBack(QWidget* widget, const QColor& color, const IconData& icon, int iconSide,
                   const QColor& iconColor) {
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(widget->rect(), 6, 6);
    p.fillPath(path, fallBackGradient(widget->rect(), color));
    QRect target(0, 0, iconSide, iconSide);
    target.moveCenter(widget->rect().center());
    // The pixmap is requested at the widget's pixel ratio, while the target rectangle stays in
    // logical pixels.
    p.drawPixmap(target, Iconz::pixmap(icon, iconSide, iconColor, widget->devicePixelRatioF()));
}
