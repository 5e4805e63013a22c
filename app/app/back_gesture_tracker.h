#pragma once

// The arithmetic of the back swipe: how far the user dragged to the right and where the
// round back button stands. Widgets feed it; it holds no view.
class BackGestureTracker {
public:
    static constexpr double buttonSize = 50;
    static constexpr double maxDistance = 400;
    static constexpr double minDistance = -50;
    static constexpr double popDistance = 200;
    static constexpr double wobble = 50;
    static constexpr double follow = 0.2;

    // A drag begins in an area `height` high: the button waits just outside the left edge.
    void panStart(double height);
    // One step of the drag since the last one.
    void panUpdate(double dx, double dy);
    // The drag ended; true when it went far enough to step back.
    bool panEnd();
    // One tick of the slide-out, t from 0 to 1.
    void slideOut(double t);
    // The slide-out finished.
    void hide() { buttonVisible_ = false; }

    double dragDistance() const { return dragDistance_; }
    double buttonLeft() const { return buttonLeft_; }
    double buttonTop() const { return buttonTop_; }
    bool buttonVisible() const { return buttonVisible_; }

private:
    double dragDistance_ = 0;
    double buttonLeft_ = 0;
    double buttonTop_ = 0;
    bool buttonVisible_ = false;
};
