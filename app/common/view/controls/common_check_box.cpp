/*
 * Paints a check box in the theme's colours while QCheckBox keeps the state and handles the input.
 * A change of state goes from the toggled signal to the stored callback. Whether a callback is set
 * decides if the box is enabled, and that in turn picks the colours.
 */
#include "common/view/controls/common_check_box.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kBox = 18;
}

CommonCheckBox::CommonCheckBox(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QCheckBox(parent) {
    setTristate(false);
    // Set before the signal is connected, so the initial value is not reported as a change.
    setChecked(value);
    // Reads the member at the time of the signal, so setOnChanged can swap the callback without a
    // new connection.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (onChanged_) onChanged_(on);
    });
    setOnChanged(std::move(onChanged));
}

void CommonCheckBox::setOnChanged(std::function<void(bool)> onChanged) {
    onChanged_ = std::move(onChanged);
    setEnabled(static_cast<bool>(onChanged_));
}

QSize CommonCheckBox::sizeHint() const {
    // The 8 is the gap that paintEvent leaves between box and text. A text 50 wide gives 22 + 58 =
    // 80; it is drawn from 28 on, so it fits.
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 8;
    return {kBox + 4 + textWidth, qMax(kBox + 4, fontMetrics().height())};
}

void CommonCheckBox::paintEvent(QPaintEvent*) {
    const ThemeData& theme = ThemeController::current();
    const auto& s = theme.colorScheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, (height() - kBox) / 2.0, kBox, kBox);
    const qreal radius = theme.checkBoxRadius;
    const QColor accent = isEnabled() ? s.primary : theme.disabledColor;
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(box, radius, radius);
        QPainterPath mark;
        mark.moveTo(box.left() + 4, box.center().y());
        mark.lineTo(box.left() + 7.5, box.bottom() - 5);
        mark.lineTo(box.right() - 4, box.top() + 5);
        p.setPen(QPen(isEnabled() ? s.onPrimary : s.surface, 2, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mark);
    } else {
        p.setPen(QPen(isEnabled() ? s.onSurfaceVariant : theme.disabledColor, 2));
        p.setBrush(Qt::NoBrush);
        // The 2 wide pen is centred on its path; drawing 1 further in keeps the outline within the
        // same square that the checked box fills.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    }
    if (!text().isEmpty()) {
        p.setPen(isEnabled() ? s.onSurface : theme.disabledColor);
        p.drawText(QRectF(box.right() + 8, 0, width() - box.right() - 8, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}
