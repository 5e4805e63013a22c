/*
 * Turns scroll bar signals and wheel events into calls of two callbacks. An action opens a
 * gesture, value changes prolong it, and the timer that both start ends it; moving_ ties these
 * steps together. Pulling at the top works apart from them, through an event filter with its own
 * counter.
 */
#include "search/view/search_paging.h"

#include <QScrollBar>
#include <QWheelEvent>

SearchPaging::SearchPaging(std::function<void(int)> loadMore, std::function<void()> refresh,
                           QObject* parent)
    : QObject(parent), loadMore_(std::move(loadMore)), refresh_(std::move(refresh)) {}

SearchPaging::~SearchPaging() = default;

// The former bar's connections, filter and gesture state go first, so nothing half done carries
// over to the new bar. Either argument may be null; that source is then not followed.
void SearchPaging::attach(QScrollBar* bar, QWidget* viewport) {
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    if (viewport_) viewport_->removeEventFilter(this);
    bar_ = bar;
    viewport_ = viewport;
    moving_ = false;
    pulled_ = 0;
    rest_.reset();
    if (bar) {
        connections_ << connect(bar, &QAbstractSlider::actionTriggered, this,
                                [this](int) { onAction(); });
        connections_ << connect(bar, &QAbstractSlider::valueChanged, this,
                                [this](int) { onValueChanged(); });
    }
    if (viewport) viewport->installEventFilter(this);
}

void SearchPaging::onAction() {
    if (!bar_) return;
    if (!moving_) {
        moving_ = true;
        // The action has moved the slider, not yet the value: the value is where the gesture
        // starts.
        const int from = bar_->value();
        const int to = bar_->sliderPosition();
        // Reached only by the action that opens a gesture. With a maximum of 1000, a step from 650
        // to 700 asks for 8 more; one from 500, or one upwards, does not.
        if (to > from && bar_->maximum() > 0 && from >= 0.6 * bar_->maximum()) loadMore_(8);
    }
    if (!rest_) rest_ = Clock::instance().createTimer();
    rest_->start(restDelay, [this] { onRest(); });
}

void SearchPaging::onValueChanged() {
    // A movement that goes on (a drag, a kinetic scroll) keeps the gesture alive.
    if (moving_ && rest_) rest_->start(restDelay, [this] { onRest(); });
}

void SearchPaging::onRest() {
    moving_ = false;
    if (!bar_) return;
    const int value = bar_->value();
    // A list too short to scroll has value 0 and maximum 0; the first test keeps it from asking.
    if (value > 0 && value >= bar_->maximum()) loadMore_(16);
}

bool SearchPaging::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Wheel && bar_) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Upward deltas at the top add up: at 120 a notch, the third reaches 360, refreshes and
        // starts again from 0. Any other wheel event clears the sum.
        if (bar_->value() == 0 && wheel->angleDelta().y() > 0) {
            pulled_ += wheel->angleDelta().y();
            if (pulled_ >= pullThreshold) {
                pulled_ = 0;
                if (refresh_) refresh_();
            }
        } else {
            pulled_ = 0;
        }
    }
    return QObject::eventFilter(watched, event);
}
