#pragma once

#include "common/view/hover_tracker.h"
#include "common/view/icons/icon_data.h"

#include <QWidget>

#include <functional>

// The corner badge of a card (the pin of album cards): 37.5 square, top-right and
// bottom-left corners rounded, in the primary colour while hovered or focused.
class AudioCardVignette : public QWidget {
    Q_OBJECT
public:
    AudioCardVignette(std::function<void()> onTap, IconData iconData, QWidget* parent = nullptr);
    bool isActive() const { return active_; }
    QColor fillColor() const;
    QColor iconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setActive(bool active);
    std::function<void()> onTap_;
    IconData icon_;
    bool active_ = false;
    HoverTracker hover_{this, [this] { setActive(hover_.hovered() || hasFocus()); }};
};
