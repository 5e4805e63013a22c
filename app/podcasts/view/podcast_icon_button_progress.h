#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// The small busy ring over a progress button while episode progress is being changed. It
// takes no pointer input, so the button under it stays the one that is hovered.
class PodcastIconButtonProgress : public QWidget {
    Q_OBJECT
public:
    explicit PodcastIconButtonProgress(QWidget* parent = nullptr);

    static constexpr double strokeWidth = 2;
    static constexpr double inset = 1.5;
    // A quarter arc turned by `phase` (0..1) inside `rect`.
    static void paint(QPainter* painter, const QRectF& rect, double phase, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double phase_ = 0;
    QVariantAnimation* spin_ = nullptr;
};
