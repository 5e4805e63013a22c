#include "app/back_gesture_tracker.h"

#include <cmath>

void BackGestureTracker::panStart(double height) {
    dragDistance_ = 0;
    buttonLeft_ = -buttonSize;
    buttonTop_ = (height - buttonSize) / 2;
    buttonVisible_ = true;
}

void BackGestureTracker::panUpdate(double dx, double dy) {
    if (!(dy > -wobble && dy < wobble)) return;
    if (dx > 0) {
        // A step that would pass the limit is dropped whole.
        if (dragDistance_ + dx > maxDistance) return;
        dragDistance_ += dx;
        buttonLeft_ += follow * dx;
    } else if (dx < 0) {
        const double step = std::abs(dx);
        // Checked as the distance plus the step, so leftward drags can sink a little below
        // the floor; a later rightward drag has to make up for it.
        if (dragDistance_ + step < minDistance) return;
        dragDistance_ -= step;
        buttonLeft_ -= follow * step;
    }
}

bool BackGestureTracker::panEnd() {
    return dragDistance_ > popDistance;
}

void BackGestureTracker::slideOut(double t) {
    buttonLeft_ -= (buttonSize + buttonLeft_) * t;
}
