/*
 * Builds style sheets for round icon buttons, spaces widgets in a box layout and paints a slider
 * track. Both button styles choose their colours from the scheme and pass them to one shared
 * template. Nothing here keeps state.
 */
#include "common/view/theme/theme_styles.h"

#include "common/view/theme/color_x.h"

#include <QBoxLayout>
#include <QPainter>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The first arg call fills %1 to %3 in one pass, the next fills %4 and the last fills each %5. The
// radius is half the side, which makes the square a circle: 40 gives 20.
QString circularButton(const QColor& background, const QColor& foreground, const QColor& hover,
                       int d) {
    return u"QToolButton { background: %1; color: %2; border: none; border-radius: %4px; "
           "min-width: %5px; max-width: %5px; min-height: %5px; max-height: %5px; }"
           "QToolButton:hover, QToolButton:focus { background: %3; }"_s
               .arg(ColorX::css(background), ColorX::css(foreground), ColorX::css(hover))
               .arg(d / 2)
               .arg(d);
}
}  // namespace

QString ThemeStyles::translucentIconButtonStyle(const ColorScheme& s, int diameter) {
    QColor bg = s.outline;
    bg.setAlpha(80);
    QColor hover = s.primary;
    hover.setAlpha(80);
    return circularButton(bg, s.onSurface, hover, diameter);
}

QString ThemeStyles::tonedIconButtonStyle(const ColorScheme& s, int diameter) {
    const QColor bg = ColorX::scale(s.outline, s.isDark ? -0.1 : 0.4);
    QColor hover = s.primary;
    hover.setAlpha(80);
    return circularButton(bg, s.primary, hover, diameter);
}

void ThemeStyles::space(QBoxLayout* layout, const QList<QWidget*>& children, bool expandAll,
                        int heightGap) {
    // Without this the layout's own spacing would add to the spacer items.
    layout->setSpacing(0);
    for (int i = 0; i < children.size(); ++i) {
        if (i > 0) {
            const bool horizontal = layout->direction() == QBoxLayout::LeftToRight ||
                                    layout->direction() == QBoxLayout::RightToLeft;
            // The gap is fixed along the layout's direction only: 5 wide in a row, heightGap high
            // in a column. Three children get two gaps. The layout takes ownership of the spacer.
            layout->addSpacerItem(new QSpacerItem(
                5, heightGap, horizontal ? QSizePolicy::Fixed : QSizePolicy::Minimum,
                horizontal ? QSizePolicy::Minimum : QSizePolicy::Fixed));
        }
        layout->addWidget(children[i], expandAll ? 1 : 0);
    }
}

void CustomTrackShape::paint(QPainter& p, const QRectF& track, double playedFraction,
                             const QColor& active, const QColor& inactive) {
    const double f = std::clamp(playedFraction, 0.0, 1.0);
    const qreal r = track.height() / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(inactive);
    p.drawRoundedRect(track, r, r);
    // No extra height for the played part.
    p.setBrush(active);
    // Painted over the full-width track: at 0.25 a track 200 wide shows 50 in the active colour.
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * f, track.height()), r, r);
    p.restore();
}
