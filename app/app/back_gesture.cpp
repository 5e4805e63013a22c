/*
 * Turns left-button drags into a step back in the router. The mouse handlers feed movements to the
 * tracker, refresh() copies the tracker's position and visibility to the button, and after the
 * release an animation drives the tracker until the button is outside again.
 */
#include "app/back_gesture.h"

#include "common/navigation/routing_manager.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "platform/state/state_scope.h"

#include <QMouseEvent>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

BackGesture::BackGesture(QWidget* child, StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope), child_(child), button_(new QToolButton(this)) {
    if (child_) child_->setParent(this);
    const int size = int(BackGestureTracker::buttonSize);
    button_->setObjectName(u"backGestureButton"_s);
    button_->setFixedSize(size, size);
    button_->setIcon(Iconz::icon(Iconz::goBack(), {}, 24));
    button_->setIconSize(QSize(24, 24));
    button_->setFocusPolicy(Qt::NoFocus);
    // Only the swipe steps back; the button is a sign of it.
    button_->setAttribute(Qt::WA_TransparentForMouseEvents);
    button_->hide();
    // A route change during a swipe can take away the way back, so the button's visibility is
    // worked out again.
    scope_.watch(routingManagerProvider, this, [this] { refresh(); });
}

bool BackGesture::canPop() const {
    // Asked first, so that a scope without a routing manager counts as having nowhere to go back
    // to.
    if (!scope_.contains(routingManagerProvider)) return false;
    return scope_.read(routingManagerProvider).canPop();
}

void BackGesture::refresh() {
    const QString background =
        ThemeDataX::isLight(ThemeController::current()) ? u"#F5F5F5"_s : u"#212121"_s;
    button_->setStyleSheet(
        u"QToolButton { border-radius: 25px; border: 1px solid palette(mid); padding: 0;"
        u" background-color: %1; }"_s.arg(background));
    button_->move(int(std::lround(tracker_.buttonLeft())), int(std::lround(tracker_.buttonTop())));
    const bool show = tracker_.buttonVisible() && canPop();
    button_->setVisible(show);
    // The constructor parents the child after the button, so the child would cover it.
    if (show) button_->raise();
}

void BackGesture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    panning_ = false;
    last_ = event->position();
    // A press alone starts no pan, so a plain click leaves the tracker and the button as they are.
    event->accept();
}

void BackGesture::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    if (!panning_) {
        panning_ = true;
        // The button may still be sliding out from the last swipe, and its ticks would pull
        // against the new drag.
        if (slideOut_) slideOut_->stop();
        tracker_.panStart(height());
    }
    const QPointF delta = event->position() - last_;
    last_ = event->position();
    tracker_.panUpdate(delta.x(), delta.y());
    refresh();
}

void BackGesture::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    if (!panning_) return;
    panning_ = false;
    // True only beyond a net 200 to the right. At exactly 200 the button has moved 0.2 * 200 = 40,
    // from -50 to -10, and the swipe does not step back yet.
    const bool back = tracker_.panEnd();
    startSlideOut();
    if (back) scope_.read(routingManagerProvider).pop();
}

void BackGesture::startSlideOut() {
    if (!slideOut_) {
        slideOut_ = new QVariantAnimation(this);
        slideOut_->setDuration(500);
        slideOut_->setStartValue(0.0);
        slideOut_->setEndValue(1.0);
        connect(slideOut_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
            // Each tick takes the share t of the way still left: from -10, t = 0.1 gives -10 - 40
            // * 0.1 = -14. At t = 1 the button lands on -50, just outside the edge.
            tracker_.slideOut(t.toDouble());
            refresh();
        });
        connect(slideOut_, &QVariantAnimation::finished, this, [this] {
            tracker_.hide();
            refresh();
        });
    }
    slideOut_->stop();
    slideOut_->start();
}

void BackGesture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
}
