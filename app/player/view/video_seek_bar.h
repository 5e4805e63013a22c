#pragma once

#include "platform/state/subscription.h"
#include "player/data/duration.h"

#include <QWidget>

#include <optional>

class StateScope;

// The seek bar over the video: a thin track (white 30 %), the buffered stretch (white 60 %), the
// played stretch (white 90 %) and a round white thumb; a press or drag seeks by whole seconds.
class VideoSeekBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int areaHeight = 36;

    explicit VideoSeekBar(StateScope& scope, QWidget* parent = nullptr);

    std::optional<Duration> position() const { return position_; }
    std::optional<Duration> duration() const { return duration_; }
    std::optional<Duration> buffer() const { return buffer_; }
    // The bar's parts as fractions of its length (0 without a duration).
    double playedFraction() const;
    double bufferedFraction() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF trackRect() const;
    void seekTo(double x);

    StateScope& scope_;
    std::optional<Duration> position_, duration_, buffer_;
    std::optional<Duration> dragged_;
    Subscription positionWatch_, durationWatch_, bufferWatch_;
};
