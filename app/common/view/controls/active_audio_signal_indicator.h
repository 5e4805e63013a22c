#pragma once

#include <QColor>
#include "platform/clock.h"

#include <QWidget>

#include <array>
#include <memory>

// Four bouncing bars that mark the playing item of a list. It repaints only when the bars or
// the colour differ from the last painting.
class ActiveAudioSignalIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<int, 4> periodsMs{1260, 430, 1010, 730};
    static constexpr std::array<int, 4> startOffsetsMs{770, 290, 280, 740};

    explicit ActiveAudioSignalIndicator(QWidget* parent = nullptr);

    // The height factors of the bars (0.5..1) after `elapsedMs` of animation.
    static std::array<double, 4> factorsAt(qint64 elapsedMs);
    // Controller value to height factor: 1.0 down to 0.5 over the first half, back up after.
    static double factorOf(double value);

    QSize sizeHint() const override;
    // How often it has painted itself.
    int paintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick(qint64 elapsedMs);

    // On the clock seam, so tests drive the animation without real time passing.
    std::unique_ptr<ClockTimer> timer_;
    Millis startedAt_{0};
    std::array<double, 4> factors_{};
    QColor paintedColor_;
    std::array<double, 4> paintedFactors_{-1, -1, -1, -1};
    int paints_ = 0;
};
