#include "settings/view/navi_button.h"

#include "platform/clock.h"

#include <QMouseEvent>

NaviButton::NaviButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    // A press as the keyboard makes it runs the action once.
    connect(this, &QToolButton::clicked, this, [this] {
        if (!held_ && action_) action_();
    });
}

NaviButton::~NaviButton() = default;

void NaviButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setEnabled(static_cast<bool>(action_) || held_);
}

bool NaviButton::isRepeating() const {
    return repeat_ && repeat_->isActive();
}

void NaviButton::mousePressEvent(QMouseEvent* event) {
    QToolButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    held_ = true;
    repeated_ = false;
    longPress_ = Clock::instance().singleShot(Millis(longPressMs), [this] {
        repeated_ = true;
        repeat_ = Clock::instance().createTimer();
        repeat_->start(
            Millis(repeatMs),
            [this] {
                // The action of this moment; none at the first or last page.
                if (action_) action_();
            },
            true);
    });
}

void NaviButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasHeld = held_ && event->button() == Qt::LeftButton;
    const bool repeated = repeated_;
    stop();
    // While held_ is set the click it emits runs nothing: the press is handled here.
    QToolButton::mouseReleaseEvent(event);
    held_ = false;
    if (wasHeld && !repeated && action_ && rect().contains(event->position().toPoint())) action_();
    setEnabled(static_cast<bool>(action_));
}

void NaviButton::hideEvent(QHideEvent* event) {
    stop();
    held_ = false;
    QToolButton::hideEvent(event);
}

void NaviButton::stop() {
    longPress_.reset();
    repeat_.reset();
}
