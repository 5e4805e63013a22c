/*
 * Paints a thin bar that slides across its track in an endless loop. The loop from progressLoop
 * writes the phase and asks for a repaint, and paintEvent turns that phase into a position. The
 * animation is created idle: showEvent starts it and hideEvent stops it, so a hidden bar causes no
 * repaints.
 */
#include "common/view/controls/linear_progress.h"

#include "common/view/controls/progress.h"
#include "common/view/theme/theme_controller.h"

#include <QPainter>
#include <QVariantAnimation>

#include <functional>

LinearProgress::LinearProgress(QWidget* parent) : QWidget(parent) {
    setMinHeight(4);
    run_ = progressLoop(this, 1800, [this](qreal v) {
        phase_ = v;
        update();
    });
}

void LinearProgress::setMinHeight(int height) {
    minHeight_ = height;
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LinearProgress::paintEvent(QPaintEvent*) {
    const auto& theme = ThemeController::current();
    const QColor bar = color_.isValid() ? color_ : theme.colorScheme.primary;
    const QColor track = background_.isValid() ? background_ : theme.progressTrack;
    // The verdel look has square ends, the other one corners of 2.
    const bool verdel = theme.family == ThemeFamily::verdel;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal radius = verdel ? 0 : 2;
    p.setBrush(track);
    p.drawRoundedRect(rect(), radius, radius);
    const qreal w = width() * 0.4;
    // The bar starts fully left of the widget and ends fully right of it, so the jump back to
    // phase 0 is unseen. At width 200 the bar is 80 wide, and x runs from -80 through 60 at phase
    // 0.5 to 200.
    const qreal x = -w + (width() + w) * phase_;
    p.setBrush(bar);
    // Cut to the widget first, so that the rounding applies to the part still in view at the
    // edges.
    p.drawRoundedRect(QRectF(x, 0, w, height()).intersected(QRectF(rect())), radius, radius);
}

void LinearProgress::showEvent(QShowEvent* e) {
    run_->start();
    QWidget::showEvent(e);
}

void LinearProgress::hideEvent(QHideEvent* e) {
    run_->stop();
    QWidget::hideEvent(e);
}
