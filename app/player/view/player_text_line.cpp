/*
 * Lays out, measures and paints a text of one or more lines and reports taps on it. wrap() alone
 * decides the line breaks: heightForWidth() and shownLines() both call it with the same inset, so
 * the height asked of the layout fits what paintEvent() draws. A change of text or style needs
 * updateGeometry() for the size hints as well as update() for the pixels.
 */
#include "player/view/player_text_line.h"

#include "common/view/widget_x.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
// Room for the tap highlight around the text.
constexpr int kInset = 4;
}  // namespace

PlayerTextLine::PlayerTextLine(TextStyle style, int highlightRadius, Qt::Alignment alignment,
                               int maxLines, QWidget* parent)
    : QWidget(parent),
      style_(std::move(style)),
      radius_(highlightRadius),
      alignment_(alignment),
      maxLines_(std::max(1, maxLines)) {
    setFont(style_.font());
    // Ignored lets the layout give the line any width, so a long text is wrapped or elided instead
    // of widening its parent. Height depends on width only when more than one line is allowed.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(maxLines_ > 1);
    setSizePolicy(policy);
}

QStringList PlayerTextLine::wrap(const QString& text, const QFont& font, int width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || width <= 0) return lines;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last permitted line takes all the remaining text, and elidedText() shortens it only
        // if it is too wide. With a maxLines of 1 this already holds for the first line. A value
        // of 0 would never match and leave the count unlimited, which is why the constructor
        // raises its own to at least 1.
        if (lines.size() == maxLines - 1) {
            lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                        width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList PlayerTextLine::shownLines() const {
    return wrap(text_, font(), width() - 2 * kInset, maxLines_);
}

int PlayerTextLine::heightForWidth(int width) const {
    // An empty text still counts as one line, so the widget keeps its height. Two lines in a font
    // 16 pixels high ask for 2 * 16 + 2 = 34.
    const qsizetype lines =
        std::max<qsizetype>(1, wrap(text_, font(), width - 2 * kInset, maxLines_).size());
    return int(lines) * QFontMetrics(font()).height() + 2;
}

void PlayerTextLine::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setToolTip(WidgetX::plainToolTip(text));
    updateGeometry();
    update();
}

void PlayerTextLine::setStyle(const TextStyle& style) {
    style_ = style;
    setFont(style_.font());
    updateGeometry();
    update();
}

void PlayerTextLine::setTappable(bool tappable) {
    tappable_ = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize PlayerTextLine::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text_) + 2 * kInset, metrics.height() + 2};
}

QSize PlayerTextLine::minimumSizeHint() const {
    return {0, QFontMetrics(font()).height()};
}

void PlayerTextLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const QStringList lines = shownLines();
    int textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // The box hugs the widest line, so the highlight doesn't span the whole widget. A widest line
    // of 92 makes a box of 100, which starts at 50 when centred in a width of 200.
    textWidth += 2 * kInset;
    const bool centred = alignment_.testFlag(Qt::AlignHCenter);
    const int left = centred ? (width() - textWidth) / 2 : 0;
    const int textHeight = int(std::max<qsizetype>(1, lines.size())) * metrics.height() + 2;
    const QRect box(left, (height() - textHeight) / 2, textWidth, textHeight);
    if (hover_.hovered() && tappable_ && !text_.isEmpty()) {
        const QColor highlight =
            ColorX::withAlpha(ThemeController::current().colorScheme.primary, 0.3);
        QPainterPath path;
        path.addRoundedRect(box, radius_, radius_);
        p.fillPath(path, highlight);
    }
    // A style without a valid colour takes the palette's text colour at paint time and so follows
    // palette changes.
    const QColor color =
        style_.color.isValid() ? style_.color : palette().color(QPalette::WindowText);
    p.setPen(color);
    // Starts one pixel down, which splits the 2 spare pixels of the box's height between top and
    // bottom.
    QRect line(box.left() + kInset, box.top() + 1, textWidth - 2 * kInset, metrics.height());
    for (const QString& text : lines) {
        p.drawText(line, Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignLeft), text);
        line.translate(0, metrics.height());
    }
}

void PlayerTextLine::mouseReleaseEvent(QMouseEvent* event) {
    // A tap counts only if the button is released inside the widget, so dragging off cancels it.
    // Returning early keeps the event accepted; the base class would ignore it and let it reach
    // the parent.
    if (event->button() == Qt::LeftButton && tappable_ && onTap_ &&
        rect().contains(event->position().toPoint())) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
