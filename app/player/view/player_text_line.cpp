#include "player/view/player_text_line.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PlayerTextLine::PlayerTextLine(TextStyle style, int highlightRadius, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), style_(std::move(style)), radius_(highlightRadius), alignment_(alignment) {
    setFont(style_.font());
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PlayerTextLine::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setToolTip(text);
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
    return {metrics.horizontalAdvance(text_) + 8, metrics.height() + 2};
}

QSize PlayerTextLine::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void PlayerTextLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const QString shown = metrics.elidedText(text_, Qt::ElideRight, std::max(0, width() - 8));
    const int textWidth = metrics.horizontalAdvance(shown) + 8;
    const int left = alignment_.testFlag(Qt::AlignHCenter) ? (width() - textWidth) / 2 : 0;
    const QRect box(left, (height() - metrics.height() - 2) / 2, textWidth, metrics.height() + 2);
    if (hover_.hovered() && tappable_ && !text_.isEmpty()) {
        const QColor highlight = ColorX::withAlpha(ThemeController::current().colorScheme.primary, 0.3);
        QPainterPath path;
        path.addRoundedRect(box, radius_, radius_);
        p.fillPath(path, highlight);
    }
    const QColor color = style_.color.isValid() ? style_.color : palette().color(QPalette::WindowText);
    p.setPen(color);
    p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

void PlayerTextLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && tappable_ && onTap_ && rect().contains(event->position().toPoint())) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
