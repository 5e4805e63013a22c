/*
 * Paints a switch in one of two shapes, chosen by the theme's family, while QAbstractButton keeps
 * the checked state. A change of state reaches the stored callback through the toggled signal, and
 * an empty callback disables the switch. sizeHint also depends on the family, and paintEvent
 * centres a track of that size in whatever space the widget has.
 */
#include "common/view/controls/common_switch.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>

CommonSwitch::CommonSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setChecked(value);
    setCursor(Qt::PointingHandCursor);
    // setValue comes through here too, so a change made by code also calls the callback; setting
    // the value it already has does not.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (onChanged_) onChanged_(on);
    });
    setOnChanged(std::move(onChanged));
}

void CommonSwitch::setOnChanged(std::function<void(bool)> onChanged) {
    onChanged_ = std::move(onChanged);
    setEnabled(static_cast<bool>(onChanged_));
}

QSize CommonSwitch::sizeHint() const {
    return ThemeController::current().family == ThemeFamily::verdel ? QSize(46, 26) : QSize(52, 32);
}

void CommonSwitch::paintEvent(QPaintEvent*) {
    const ThemeData& theme = ThemeController::current();
    const auto& s = theme.colorScheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize hint = sizeHint();
    const QRectF track((width() - hint.width()) / 2.0 + 1, (height() - hint.height()) / 2.0 + 1,
                       hint.width() - 2, hint.height() - 2);
    const qreal r = track.height() / 2;
    const bool on = isChecked();
    if (theme.family == ThemeFamily::verdel) {
        // Disabled wins over on, and hovering changes the fill only while the switch is off.
        const QColor fill = !isEnabled() ? ColorX::withAlpha(s.onSurface, 0.1)
                            : on         ? s.primary
                                 : ColorX::withAlpha(s.onSurface, hover_.hovered() ? 0.25 : 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(track, r, r);
        // The 46 by 26 hint gives a track of 44 by 24 and a knob of 18, with 3 free to the track's
        // edge above, below and at the side it rests on.
        const qreal d = track.height() - 6;
        const qreal x = on ? track.right() - 3 - d : track.left() + 3;
        p.setBrush(isEnabled() ? QColor(Qt::white) : ColorX::withAlpha(s.onSurface, 0.3));
        p.drawEllipse(QRectF(x, track.top() + 3, d, d));
        return;
    }
    const WidgetStates states{
        .disabled = !isEnabled(), .selected = on, .hovered = hover_.hovered() && isEnabled()};
    p.setPen(QPen(theme.switchTrackOutlineColor(states), 2));
    p.setBrush(theme.switchTrackColor(states));
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), r - 1, r - 1);
    // The thumb grows when on.
    const qreal d = on ? track.height() - 8 : track.height() - 14;
    const qreal cx = on ? track.right() - 4 - d / 2 : track.left() + 7 + d / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(theme.switchThumbColor(states));
    p.drawEllipse(QPointF(cx, track.center().y()), d / 2, d / 2);
}
