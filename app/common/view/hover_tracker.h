#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Whether the pointer is over a widget, for widgets that highlight under it. `onChange` runs
// after every change (none: the widget repaints). Keep it as the widget's last member: it
// must go before what `onChange` touches, as Qt still sends a leave while the widget dies.
//   HoverTracker hover_{this, [this] { refresh(); }};
class HoverTracker : public QObject {
public:
    explicit HoverTracker(QWidget* widget, std::function<void()> onChange = {});

    bool hovered() const { return hovered_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    std::function<void()> onChange_;
    bool hovered_ = false;
};
