#pragma once

#include "platform/state/subscription.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

class StateScope;

class Clock;
class ClockTimer;
class OverlayContainer;
class PlayerIconButton;
class PlayerMainControls;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class VideoSeekBar;

// The controls over the video: the full-screen button at the top right, the transport
// buttons in the middle, the seek bar and the title at the bottom, on the video darkened by
// black at 40 %. They hide after 10 s without mouse movement over the video and come back
// with the next one, fading in and out in 300 ms.
class VideoOverlayControls : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hideAfter{10000};
    static constexpr int fadeMs = 300;

    VideoOverlayControls(StateScope& scope, QString title, bool active, QWidget* parent = nullptr,
                         Clock* clock = nullptr);
    ~VideoOverlayControls() override;

    // Whether the controls are shown (or fading in).
    bool controlsShown() const { return shown_; }
    // Mouse movement over the video: shows the controls and starts the wait again.
    void poke();

    QLabel* titleLabel() const { return title_; }
    PlayerIconButton* fullScreenButton() const { return fullScreen_; }
    OverlayContainer* fullScreenContainer() const { return fullScreenBox_; }
    PlayerMainControls* mainControls() const { return controls_; }
    VideoSeekBar* seekBar() const { return seekBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setShown(bool shown);
    void refreshFullScreen(bool on);
    void elideTitle();

    Clock& clock_;
    std::unique_ptr<ClockTimer> hideTimer_;
    bool shown_ = true;
    QString fullTitle_;
    QLabel* title_;
    PlayerIconButton* fullScreen_;
    OverlayContainer* fullScreenBox_;
    PlayerMainControls* controls_;
    VideoSeekBar* seekBar_;
    QGraphicsOpacityEffect* opacity_;
    QPropertyAnimation* fade_;
    Subscription fullScreenWatch_;
};
