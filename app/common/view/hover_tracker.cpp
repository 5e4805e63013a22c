/*
 * Follows a widget's enter and leave events through an event filter and keeps the latest as a
 * flag.
 */
#include "common/view/hover_tracker.h"

#include <QEvent>
#include <QWidget>

HoverTracker::HoverTracker(QWidget* widget, std::function<void()> onChange)
    : widget_(widget), onChange_(std::move(onChange)) {
    widget->installEventFilter(this);
}

bool HoverTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // Set before the callback runs, so `onChange_` already reads the new state.
        hovered_ = event->type() == QEvent::Enter;
        if (onChange_)
            onChange_();
        else
            widget_->update();
    }
    return QObject::eventFilter(watched, event);
}
