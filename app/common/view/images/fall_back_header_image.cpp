#include "common/view/images/fall_back_header_image.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/fall_back_gradient.h"
#include "common/view/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

FallBackHeaderImage::FallBackHeaderImage(IconData icon, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(200, 200);
}

QColor FallBackHeaderImage::baseColor() const {
    return color_.value_or(ThemeController::current().colorScheme.primary);
}

void FallBackHeaderImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), 6, 6);
    p.fillPath(path, fallBackGradient(rect(), baseColor()));
    const ThemeData& theme = ThemeController::current();
    const int side = theme.iconSize;
    QRect target(0, 0, side, side);
    target.moveCenter(rect().center());
    p.drawPixmap(target, Iconz::pixmap(icon_, side, theme.iconColor, devicePixelRatioF()));
}
