#pragma once

#include <QWidget>

class QToolButton;

// The window's own title bar (the system's is hidden): drag to move, double-click to
// maximise or restore, and the minimise, maximise and close buttons. Acts through the
// window-manager plugin; without one it only draws.
class WindowTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit WindowTitleBar(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void toggleMaximized();
    void closeWindow();
};
