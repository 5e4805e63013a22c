/*
 * Paints a gradient and a type icon into a widget of fixed size. The colours are read from the
 * current theme at each paint, so no colour is kept that a theme change would leave behind.
 */
#include "player/view/player_fall_back_image.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

IconData glyphOf(std::optional<AudioType> type) {
    if (!type) return Iconz::musicNote();
    switch (*type) {
        case AudioType::local:
            return Iconz::localAudio();
        case AudioType::radio:
            return Iconz::radio();
        case AudioType::podcast:
            return Iconz::podcast();
    }
    // Reached only by a value outside the listed types. The switch has no default, which lets a
    // compiler warn when a new type is not handled.
    return Iconz::musicNote();
}

}  // namespace

PlayerFallBackImage::PlayerFallBackImage(std::optional<AudioType> audioType, int height, int width,
                                         QWidget* parent)
    : QWidget(parent), type_(audioType) {
    // Mind the order: the constructor takes the height first, setFixedSize() the width.
    setFixedSize(width, height);
}

QColor PlayerFallBackImage::baseColor(const ThemeData& theme) {
    return ColorX::scale(theme.cardColor, theme.isDark() ? 0.3 : -0.15);
}

void PlayerFallBackImage::paintEvent(QPaintEvent*) {
    const ThemeData& theme = ThemeController::current();
    const bool dark = theme.isDark();
    const QColor base = baseColor(theme);
    QLinearGradient gradient(rect().bottomLeft(), rect().topRight());
    gradient.setColorAt(0, ColorX::scale(base, dark ? -0.4 : 0, -0.5));
    gradient.setColorAt(1, ColorX::scale(base, dark ? -0.2 : -0.1, -0.5));
    QPainter p(this);
    p.fillRect(rect(), gradient);
    // The icon's side follows the width alone and is rounded down: a width of 45 gives 31, and the
    // icon starts at x = 7.
    const int size = int(width() * 0.7);
    const QPixmap icon =
        Iconz::pixmap(glyphOf(type_), size, ColorX::contrastColor(base), devicePixelRatioF());
    const QRect target((width() - size) / 2, (height() - size) / 2, size, size);
    p.drawPixmap(target, icon);
}
