#include "common/view/images/round_image_container_vignette.h"

#include "common/view/theme/theme_controller.h"

#include <QPainter>

RoundImageContainerVignette::RoundImageContainerVignette(QString text, QColor backgroundColor,
                                                         QColor textColor, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), background_(backgroundColor), textColor_(textColor) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont RoundImageContainerVignette::textFont() const {
    TextStyle style = ThemeController::current().textTheme.headlineSmall;
    style.size = 15;
    style.weight = background_.alpha() == 0 ? 400 : 200;
    return style.font();
}

QSize RoundImageContainerVignette::sizeHint() const {
    const QFontMetrics fm(textFont());
    return {fm.horizontalAdvance(text_) + 10, fm.height() + 10 + 4};
}

void RoundImageContainerVignette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Room below for the shadow (offset 1, blur 3).
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -4);
    if (background_.alpha() != 0) {
        for (int i = 3; i >= 1; --i) {
            p.fillRect(box.translated(0, 1).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5),
                       QColor(0, 0, 0, int(255 * 0.3 / 4)));
        }
        p.fillRect(box, background_);
    }
    p.setFont(textFont());
    p.setPen(textColor_);
    p.drawText(box.adjusted(5, 5, -5, -5), Qt::AlignCenter, text_);
}
