/*
 * Lays out and draws the caption of a card. A title view takes precedence over text, and the
 * shimmer is made only when both are missing. Child widgets are placed in resizeEvent(), while
 * plain text is broken into lines by shownLines() and drawn in paintEvent(). Both use the same
 * inner area, 138 by 38 after six pixels of margin and padding on each side.
 */
#include "common/view/cards/audio_card_bottom.h"

#include "common/view/widget_x.h"

#include "common/view/cards/shimmer.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"

#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kMargin = 1;
constexpr int kPadding = 5;

}  // namespace

AudioCardBottom::AudioCardBottom(std::optional<QString> text, QWidget* titleView,
                                 std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), titleView_(titleView), style_(std::move(style)) {
    setFixedSize(150, 50);
    // The tooltip carries the full text, since the drawn lines may be cut.
    setToolTip(WidgetX::plainToolTip(text_.value_or(QString())));
    if (titleView_) {
        titleView_->setParent(this);
        titleView_->setFont(textStyle().font());
    } else if (!text_) {
        const ThemeData& t = ThemeController::current();
        shimmer_ = new Shimmer(
            t.cardColor, ColorX::scale(t.cardColor, ThemeDataX::isLight(t) ? -0.1 : 0.05), 5, this);
    }
}

TextStyle AudioCardBottom::textStyle() const {
    // A given style is used whole; the size and colour defaults below apply only to the theme's
    // style.
    if (style_) return *style_;
    const ThemeData& t = ThemeController::current();
    TextStyle s = t.textTheme.bodyMedium;
    if (s.size <= 0) s.size = 14;
    s.color = ColorX::withAlpha(t.colorScheme.onSurface, 0.9);
    return s;
}

void AudioCardBottom::resizeEvent(QResizeEvent*) {
    const QRect inner = rect().adjusted(kMargin + kPadding, kMargin + kPadding, -kMargin - kPadding,
                                        -kMargin - kPadding);
    if (shimmer_) shimmer_->setGeometry(inner);
    if (titleView_) {
        // The view keeps its preferred size up to the inner area: a hint of 200 by 20 becomes 138
        // by 20, centred.
        QRect r(QPoint(), titleView_->sizeHint().boundedTo(inner.size()));
        r.moveCenter(inner.center());
        titleView_->setGeometry(r);
    }
}

QStringList AudioCardBottom::shownLines() const {
    if (!text_) return {};
    // Must match the inner width used in paintEvent(), or lines measured here would not fit there.
    const int width = 150 - 2 * (kMargin + kPadding);
    const QFont font = textStyle().font();
    QTextLayout layout(*text_, font);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // With one line already stored, this is the second. If it starts at character 20,
        // everything from there on is taken, its line breaks turned into spaces so that no third
        // line can arise, and elided only when wider than 138.
        if (lines.size() == 1) {
            // The second line takes the rest of the text, cut with an ellipsis.
            const QString rest = text_->mid(line.textStart()).simplified();
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text_->mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void AudioCardBottom::paintEvent(QPaintEvent*) {
    if (!text_ || titleView_) return;
    QPainter p(this);
    const TextStyle style = textStyle();
    p.setFont(style.font());
    p.setPen(style.color);
    const QRect inner = rect().adjusted(kMargin + kPadding, kMargin + kPadding, -kMargin - kPadding,
                                        -kMargin - kPadding);
    // No word wrap flag is given, so the breaks chosen by shownLines() are the only ones.
    p.drawText(inner, Qt::AlignCenter, shownLines().join(u'\n'));
}
