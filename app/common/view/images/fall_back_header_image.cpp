/*
 * Paints a header's fall-back through paintFallBack, taking what was not set explicitly from the
 * current theme.
 */
#include "common/view/images/fall_back_header_image.h"

#include "common/view/images/fall_back_gradient.h"
#include "common/view/theme/theme_controller.h"

FallBackHeaderImage::FallBackHeaderImage(IconData icon, std::optional<QColor> color,
                                         QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(200, 200);
}

QColor FallBackHeaderImage::baseColor() const {
    // Looked up at each paint and not stored, so a header without its own colour takes the new
    // primary after a theme change.
    return color_.value_or(ThemeController::current().colorScheme.primary);
}

void FallBackHeaderImage::paintEvent(QPaintEvent*) {
    const ThemeData& theme = ThemeController::current();
    paintFallBack(this, baseColor(), icon_, iconSide_.value_or(theme.iconSize), theme.iconColor);
}
