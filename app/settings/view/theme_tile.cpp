/*
 * Paints the miniature window from fixed sizes and colours chosen by the mode alone, so a preview
 * looks the same whichever theme is active.
 */
#include "settings/view/theme_tile.h"

#include "common/view/icons/iconz.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

ThemeTile::ThemeTile(ThemeMode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    setObjectName(u"themeTile"_s);
    setFixedSize(75, 50);
}

void ThemeTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1-wide border drawn last falls on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath card;
    card.addRoundedRect(r, 12, 12);
    painter.setClipPath(card);
    const QColor darkBackground = QColor::fromRgb(0x33, 0x33, 0x33);
    // The system mode counts as light here: its strip and buttons are black.
    const bool dark = mode_ == ThemeMode::dark;
    painter.fillRect(r, dark ? darkBackground : QColor(Qt::white));
    if (mode_ == ThemeMode::system) {
        // The lower-left triangle below the diagonal from the top-left corner.
        QPainterPath lower;
        lower.moveTo(r.topLeft());
        lower.lineTo(r.bottomRight());
        lower.lineTo(r.bottomLeft());
        lower.closeSubpath();
        painter.fillPath(lower, darkBackground);
    }
    QPainterPath strip;
    strip.addRoundedRect(QRectF(r.left(), r.top(), r.width(), 20), 10, 10);
    strip.addRect(QRectF(r.left(), r.top() + 10, r.width(), 10));
    // The two shapes overlap; the default odd-even rule would leave a hole there.
    strip.setFillRule(Qt::WindingFill);
    QColor stripColor = dark ? QColor(Qt::white) : QColor(Qt::black);
    stripColor.setAlphaF(dark ? 0.05f : 0.10f);
    painter.fillPath(strip, stripColor);
    // The desktop set's window buttons, right to left.
    const QColor glyph = dark ? QColor(Qt::white) : QColor(Qt::black);
    const char16_t codes[] = {57507, 57518, 57513};
    // r.right() is 74.5, so the buttons start at 51.5, 36.5 and 21.5.
    qreal x = r.right() - 8 - 15;
    for (char16_t code : codes) {
        painter.drawPixmap(QPointF(x, r.top() + 5),
                           Iconz::icon(Iconz::verdel(code), glyph, 15).pixmap(15, 15));
        x -= 15;
    }
    // The clip would cut off the outer half of the border's stroke.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);
}
