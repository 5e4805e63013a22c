/*
 * Draws four vertical bars whose lengths depend only on the time since the widget was last shown.
 * showEvent notes the start time and starts the timer; each tick turns the elapsed time into
 * factors and asks for a repaint if they or the colour differ from what paintEvent last recorded.
 * Hiding stops the timer, and the next showing counts from zero again.
 */
#include "common/view/controls/active_audio_signal_indicator.h"

#include "common/view/theme/theme_controller.h"

#include <QPainter>

#include <algorithm>

ActiveAudioSignalIndicator::ActiveAudioSignalIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    const int icon =
        ThemeController::current().iconSize > 0 ? ThemeController::current().iconSize : 24;
    setContentsMargins(4, 0, 0, 0);
    // The 4 is the left margin: an icon size of 24 gives a widget of 26 by 24, with 22 left for
    // the bars.
    setFixedSize(icon - 2 + 4, icon);
    factors_ = factorsAt(0);
    timer_ = Clock::instance().createTimer();
}

double ActiveAudioSignalIndicator::factorOf(double value) {
    value = std::clamp(value, 0.0, 1.0);
    // 0 and 1 both give 1.0, so a bar does not jump when its value wraps.
    return value <= 0.5 ? 1.0 - value : value;
}

std::array<double, 4> ActiveAudioSignalIndicator::factorsAt(qint64 elapsedMs) {
    std::array<double, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const double period = periodsMs[i];
        // The offset as a share of the period, at most 1: 740 / 730 is cut to 1. Bar 1 after 215
        // ms has 290 / 430 + 215 / 430 = 1.174, wrapped to 0.174, which gives a factor of 0.826.
        const double start = std::min(1.0, startOffsetsMs[i] / period);
        double value = start + elapsedMs / period;
        // Repeats from the lower bound: a value that reached the upper bound starts over.
        if (elapsedMs > 0) value -= std::floor(value);
        if (elapsedMs > 0 && value == 0.0) value = 1.0;
        out[i] = factorOf(value);
    }
    return out;
}

QSize ActiveAudioSignalIndicator::sizeHint() const {
    return size();
}

void ActiveAudioSignalIndicator::tick(qint64 elapsedMs) {
    factors_ = factorsAt(elapsedMs);
    const QColor color = ThemeController::current().colorScheme.primary;
    if (factors_ == paintedFactors_ && color == paintedColor_) return;
    update();
}

void ActiveAudioSignalIndicator::paintEvent(QPaintEvent*) {
    ++paints_;
    const QColor color = ThemeController::current().colorScheme.primary;
    paintedFactors_ = factors_;
    paintedColor_ = color;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    const QRect box = contentsRect();
    const double w = box.width(), h = box.height();
    constexpr int n = 4;
    for (int i = 0; i < n; ++i) {
        const double x = box.left() + (w - 2.0 * n) / (n - 1) * i + 1;
        const double v = factors_[i];
        // A larger factor makes a shorter bar, since it is cut from both ends. At height 24, 0.5
        // draws from 6 to 18 and 1.0 leaves only a dot in the middle.
        p.drawLine(QPointF(x, box.top() + v * h / 2), QPointF(x, box.top() + h - v * h / 2));
    }
}

void ActiveAudioSignalIndicator::showEvent(QShowEvent* event) {
    startedAt_ = Clock::instance().now();
    timer_->start(
        Millis(16), [this] { tick((Clock::instance().now() - startedAt_).count()); }, true);
    QWidget::showEvent(event);
}

void ActiveAudioSignalIndicator::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}
