#include "common/view/images/side_bar_fall_back_image.h"

#include "common/view/images/fall_back_gradient.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"

SideBarFallBackImage::SideBarFallBackImage(IconData icon, std::optional<QColor> color,
                                           std::optional<double> width,
                                           std::optional<double> height, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(qRound(width.value_or(38)), qRound(height.value_or(38)));
}

QColor SideBarFallBackImage::baseColor() const {
    return color_.value_or(ThemeController::current().colorScheme.primary);
}

QColor SideBarFallBackImage::iconColor() const {
    return ThemeDataX::isLight(ThemeController::current()) ? ColorX::scale(baseColor(), -0.6, 0)
                                                           : ColorX::scale(baseColor(), -0.8, -0.8);
}

void SideBarFallBackImage::paintEvent(QPaintEvent*) {
    const int side = std::min({ThemeController::current().iconSize, width(), height()});
    paintFallBack(this, baseColor(), icon_, side, iconColor());
}
