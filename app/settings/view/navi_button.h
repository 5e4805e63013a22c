#pragma once

#include <QToolButton>

#include <functional>
#include <memory>

class ClockTimer;

// An icon button with an action: a press runs it once; held past the long-press delay it runs
// the current action every 200 ms until released. An empty action makes the ticks do nothing.
class NaviButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int repeatMs = 200;
    static constexpr int longPressMs = 500;

    explicit NaviButton(QWidget* parent = nullptr);
    ~NaviButton() override;

    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(action_); }
    bool isRepeating() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stop();

    std::function<void()> action_;
    std::unique_ptr<ClockTimer> longPress_;
    std::unique_ptr<ClockTimer> repeat_;
    bool held_ = false;
    bool repeated_ = false;
};
