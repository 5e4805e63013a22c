#include "common/view/images/round_image_container.h"

#include "common/view/images/four_images_grid.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

RoundImageContainer::RoundImageContainer(QList<QWidget*> images, QString text,
                                         std::optional<QColor> color,
                                         std::optional<double> dimension, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(std::move(color)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (dimension) setFixedSize(qRound(*dimension) + 4, qRound(*dimension) + 4);
    clip_ = new QWidget(this);
    clip_->setAttribute(Qt::WA_TranslucentBackground);

    if (images.size() >= 4) {
        grid_ = new FourImagesGrid(images.mid(0, 4), clip_);
        shown_ = images.mid(0, 4);
        for (int i = 4; i < images.size(); ++i) delete images[i];
    } else {
        shown_ = images.mid(0, std::min<qsizetype>(images.size(), 2));
        for (QWidget* image : shown_) image->setParent(clip_);
        for (int i = int(shown_.size()); i < images.size(); ++i) delete images[i];
    }
    layoutImages();
}

QColor RoundImageContainer::baseColor() const {
    if (color_) return *color_;
    return ColorX::scale(getAlphabetColor(text_, QColor(0xFF000000u)), 0, -0.2);
}

QList<QWidget*> RoundImageContainer::shownImages() const {
    return shown_;
}

void RoundImageContainer::resizeEvent(QResizeEvent*) {
    layoutImages();
}

void RoundImageContainer::layoutImages() {
    // 2 pixels around the circle for its shadow.
    const QRect circle = rect().adjusted(2, 2, -2, -2);
    clip_->setGeometry(circle);
    clip_->setMask(QRegion(clip_->rect(), QRegion::Ellipse));
    const QRect inner = clip_->rect();
    if (grid_) {
        grid_->setGeometry(inner);
        return;
    }
    for (QWidget* image : shown_) image->setGeometry(inner);
    if (shown_.size() == 2) {
        // The second picture keeps its bottom-left half, cut along the diagonal.
        shown_[1]->setMask(QRegion(QPolygon({inner.topLeft(), inner.bottomRight() + QPoint(1, 1),
                                             inner.bottomLeft() + QPoint(0, 1)})));
        shown_[1]->raise();
    }
}

void RoundImageContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor shadow = ThemeController::current().colorScheme.shadow;
    if (!shadow.isValid()) shadow = Qt::black;
    p.setPen(Qt::NoPen);
    p.setBrush(ColorX::withAlpha(shadow, 0.9 * 0.5));
    p.drawEllipse(circle.adjusted(-1.5, -1.5, 1.5, 1.5));
    p.setBrush(ColorX::withAlpha(shadow, 0.9));
    p.drawEllipse(circle.adjusted(-1, -1, 1, 1));
    const QColor base = baseColor();
    QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
    gradient.setColorAt(0, base);
    gradient.setColorAt(1, ColorX::scale(base, 0, -0.6));
    p.setBrush(gradient);
    p.drawEllipse(circle);
}
