#pragma once

#include <QColor>
#include <QWidget>

class StateScope;

class FullWindowPlayerTopControls;
class HeaderBar;

// The full-window player's header: an empty title, no back or sidebar button, the top
// controls as its only action. Black with white icons over a video, else transparent.
class FullWindowPlayerHeaderBar : public QWidget {
    Q_OBJECT
public:
    FullWindowPlayerHeaderBar(StateScope& scope, bool isVideo, QWidget* parent = nullptr);

    bool isVideo() const { return isVideo_; }
    HeaderBar* headerBar() const { return bar_; }
    FullWindowPlayerTopControls* topControls() const { return controls_; }

private:
    bool isVideo_;
    HeaderBar* bar_;
    FullWindowPlayerTopControls* controls_;
};
