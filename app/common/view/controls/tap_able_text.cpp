/*
 * Draws text by hand, with an optional tap action and a hover highlight. Font and colour come from
 * effectiveStyle, which the size hints, the eliding and the painting all share, so measured and
 * drawn text agree. The margins are shared as well: 2 on the left and right, 1 at the top and
 * bottom.
 */
#include "common/view/controls/tap_able_text.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

TapAbleText::TapAbleText(const QString& text, std::function<void()> onTap,
                         std::optional<TextStyle> style, int maxLines, QWidget* parent)
    : QWidget(parent),
      text_(text),
      onTap_(std::move(onTap)),
      style_(std::move(style)),
      maxLines_(qMax(1, maxLines)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (onTap_) setCursor(Qt::PointingHandCursor);
}

void TapAbleText::setText(const QString& text) {
    text_ = text;
    // The hint depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

TextStyle TapAbleText::effectiveStyle() const {
    const ThemeData& theme = ThemeController::current();
    TextStyle s = style_.value_or(theme.textTheme.bodyMedium);
    // A given style may leave its colour open; the theme then fills in only that.
    if (!s.color.isValid()) s.color = theme.colorScheme.onSurface;
    return s;
}

QSize TapAbleText::sizeHint() const {
    // Rounded up: eliding compares the exact width, and a width rounded down to the pixel
    // cuts the last letters of a text given just its hint.
    const QFont font = effectiveStyle().font();
    const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text_)));
    // A text 57.3 wide gives 58 + 4 = 62, and shownText takes the 4 off again, leaving 58 to fit
    // the text. The width is that of the unwrapped text even with several lines.
    return {width + 4, QFontMetrics(font).height() * maxLines_ + 2};
}

QString TapAbleText::shownText() const {
    // With more than one line the text wraps in paintEvent instead of being elided.
    if (maxLines_ != 1) return text_;
    return QFontMetrics(effectiveStyle().font()).elidedText(text_, Qt::ElideRight, width() - 4);
}

QSize TapAbleText::minimumSizeHint() const {
    const QFontMetrics fm(effectiveStyle().font());
    // Lets a layout squeeze the widget down to a lone ellipsis.
    return {fm.horizontalAdvance(QStringLiteral("…")) + 4, fm.height() * maxLines_ + 2};
}

void TapAbleText::paintEvent(QPaintEvent*) {
    const TextStyle style = effectiveStyle();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(style.font());
    const QString shown = shownText();
    if (hover_.hovered() && onTap_) {
        // Tests the given style, not the effective one, whose colour is already filled in;
        // otherwise the primary colour would never be used.
        const QColor base = style_ && style_->color.isValid()
                                ? style_->color
                                : ThemeController::current().colorScheme.primary;
        // The highlight covers the drawn text with its margins, not the whole widget when that is
        // wider.
        const int w = qMin(width(), fm.horizontalAdvance(shown) + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(ColorX::withAlpha(base, 0.3));
        p.drawRoundedRect(QRectF(0, 0, w, height()), 4, 4);
    }
    p.setFont(style.font());
    p.setPen(style.color);
    const int flags = maxLines_ == 1 ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine)
                                     : (Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    p.drawText(rect().adjusted(2, 1, -2, -1), flags, shown);
}

void TapAbleText::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed, so dragging off before letting go
    // cancels the tap.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap_();
    QWidget::mouseReleaseEvent(event);
}
