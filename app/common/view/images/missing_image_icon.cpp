#include "common/view/images/missing_image_icon.h"

#include "common/view/icons/iconz.h"

#include <QPainter>

MissingImageIcon::MissingImageIcon(int iconSize, QWidget* parent)
    : QWidget(parent), iconSize_(std::max(1, iconSize)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void MissingImageIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap pm =
        Iconz::pixmap(Iconz::imageMissing(), iconSize_, palette().color(QPalette::PlaceholderText),
                      devicePixelRatioF());
    QRect r(QPoint(), QSize(iconSize_, iconSize_));
    r.moveCenter(rect().center());
    p.drawPixmap(r, pm);
}
