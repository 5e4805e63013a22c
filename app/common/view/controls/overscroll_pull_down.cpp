/*
 * Watches the wheel events of a scroll area's viewport and adds up upward scrolling done at the
 * top until it calls back once. A long pause, or any event that is not an upward scroll at the
 * top, clears the sum and arms it again.
 */
#include "common/view/controls/overscroll_pull_down.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

OverscrollPullDown::OverscrollPullDown(QAbstractScrollArea* area, std::function<void()> onPull,
                                       int threshold)
    : QObject(area), area_(area), onPull_(std::move(onPull)), threshold_(threshold) {
    area->viewport()->installEventFilter(this);
}

bool OverscrollPullDown::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !area_ || watched != area_->viewport())
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A pause ends one gesture: the next may pull again.
    if (!sinceLast_.isValid() || sinceLast_.elapsed() > pauseMs) {
        pulled_ = 0;
        fired_ = false;
    }
    sinceLast_.start();
    const QPoint pixels = wheel->pixelDelta();
    // A usual wheel notch is 120, so two reach the default of 240, as do 120 touchpad pixels.
    const int delta = !pixels.isNull() ? pixels.y() * 2 : wheel->angleDelta().y();
    const QScrollBar* bar = area_->verticalScrollBar();
    // An event without a vertical part has delta 0 and also ends the pull.
    if (delta <= 0 || bar->value() > bar->minimum()) {
        pulled_ = 0;
        fired_ = false;
        return false;
    }
    pulled_ += delta;
    if (!fired_ && pulled_ >= threshold_) {
        fired_ = true;
        pulled_ = 0;
        if (onPull_) onPull_();
    }
    // The event is never consumed, so the area still handles it.
    return false;
}
