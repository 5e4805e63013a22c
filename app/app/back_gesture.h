#pragma once

#include "app/back_gesture_tracker.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QToolButton;
class QVariantAnimation;
class StateScope;

// A horizontal swipe over the page steps back, shown by a round back button sliding in from
// the left edge. It sees only drags that the page leaves alone, so sliders and lists keep
// theirs; the button is shown only while the router can go back.
class BackGesture : public QWidget {
    Q_OBJECT

public:
    BackGesture(QWidget* child, StateScope& scope, QWidget* parent = nullptr);

    const BackGestureTracker& tracker() const { return tracker_; }
    QToolButton* button() const { return button_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void startSlideOut();
    bool canPop() const;

    StateScope& scope_;
    QPointer<QWidget> child_;
    QToolButton* button_;
    QVariantAnimation* slideOut_ = nullptr;
    BackGestureTracker tracker_;
    bool pressed_ = false;
    bool panning_ = false;
    QPointF last_;
};
