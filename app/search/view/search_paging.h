#pragma once

#include "platform/clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QScrollBar;

// Asks for more results as the user scrolls a result list. A gesture starts with the first
// user action on the scroll bar after it rested; starting downwards from 60 % of the range
// or further asks for 8 more. It comes to rest 150 ms after the last movement; resting at the
// bottom (not at the top) asks for 16 more. Both can happen in one gesture. Turning the wheel
// up at the top ("pulling" the list) refreshes.
class SearchPaging : public QObject {
    Q_OBJECT
public:
    static constexpr Millis restDelay{150};
    static constexpr int pullThreshold = 360;  // three wheel notches

    SearchPaging(std::function<void(int)> loadMore, std::function<void()> refresh,
                 QObject* parent = nullptr);
    ~SearchPaging() override;

    // Follows this bar (and the wheel over `viewport`); forgets the previous one.
    void attach(QScrollBar* bar, QWidget* viewport);
    bool isMoving() const { return moving_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAction();
    void onValueChanged();
    void onRest();

    std::function<void(int)> loadMore_;
    std::function<void()> refresh_;
    QPointer<QScrollBar> bar_;
    QPointer<QWidget> viewport_;
    std::unique_ptr<ClockTimer> rest_;
    QList<QMetaObject::Connection> connections_;
    bool moving_ = false;
    int pulled_ = 0;
};
