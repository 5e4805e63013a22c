#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

// The slider of the position track: a painted track with the played and the buffered part,
// and a thumb unless its radius is 0. While enabled, a press or a drag reports the whole
// value under the pointer once per change.
class TrackSlider : public QWidget {
    Q_OBJECT
public:
    explicit TrackSlider(QWidget* parent = nullptr);

    void setRange(qint64 maximum, qint64 value, std::optional<qint64> buffer);
    qint64 maximum() const { return maximum_; }
    qint64 value() const { return value_; }
    std::optional<qint64> buffer() const { return buffer_; }
    // The look: track height, thumb radius, the custom rounded track or a plain rectangle.
    void setLook(int trackHeight, int thumbRadius, bool roundedTrack);
    void setOnSeek(std::function<void(qint64)> onSeek) { onSeek_ = std::move(onSeek); }
    // The value under a horizontal position.
    qint64 valueAt(int x) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dragTo(int x);
    QRectF trackRect() const;

    qint64 maximum_ = 1;
    qint64 value_ = 0;
    std::optional<qint64> buffer_;
    int trackHeight_ = 4;
    int thumbRadius_ = 0;
    bool rounded_ = false;
    bool dragging_ = false;
    std::optional<qint64> lastReported_;
    std::function<void(qint64)> onSeek_;
};
