#include "common/view/images/audio_fall_back_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

IconData typeIcon(AudioType type) {
    switch (type) {
        case AudioType::radio:
            return Iconz::radio();
        case AudioType::podcast:
            return Iconz::podcast();
        case AudioType::local:
            break;
    }
    return Iconz::localAudio();
}

}  // namespace

AudioFallBackIcon::AudioFallBackIcon(Audio audio, double iconSize, std::optional<QColor> color,
                                     QWidget* parent)
    : QWidget(parent), audio_(std::move(audio)), iconSize_(iconSize), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QColor AudioFallBackIcon::baseColor(const Audio& audio, const std::optional<QColor>& color,
                                    const ThemeData& theme) {
    if (color) return *color;
    // The album counts only when there is no title at all; a title that is present but empty is
    // still used. With neither, the text is empty.
    const QString text = audio.title().value_or(audio.album().value_or(QString()));
    return getAlphabetColor(text, theme.colorScheme.primary);
}

void AudioFallBackIcon::paint(QPainter& painter, const QRectF& box, const Audio& audio,
                              double iconSize, const std::optional<QColor>& color,
                              const ThemeData& theme, qreal dpr) {
    const QColor base = baseColor(audio, color, theme);
    const bool light = ThemeDataX::isLight(theme);
    QLinearGradient gradient(box.bottomLeft(), box.topRight());
    // A light theme goes from the unchanged lightness to -0.1, a dark one from -0.4 to -0.2,
    // bottom left to top right.
    gradient.setColorAt(0, ColorX::scale(base, light ? 0 : -0.4, -0.5));
    gradient.setColorAt(1, ColorX::scale(base, light ? -0.1 : -0.2, -0.5));
    painter.fillRect(box, gradient);

    // At least one pixel, as a size of 0.3 would round to 0 and leave no pixmap to draw.
    const int side = std::max(1, qRound(iconSize));
    const QPixmap icon = Iconz::pixmap(typeIcon(audio.audioType()), side,
                                       ColorX::withAlpha(ColorX::contrastColor(base), 0.7), dpr);
    QRectF target(QPointF(), QSizeF(side, side));
    target.moveCenter(box.center());
    painter.drawPixmap(target.toRect(), icon);
}

void AudioFallBackIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), audio_, iconSize_, color_, ThemeController::current(), devicePixelRatioF());
}
