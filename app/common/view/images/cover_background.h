#pragma once

#include <QWidget>

class QPainter;

// A compact disc drawn behind album covers.
class CoverBackground : public QWidget {
    Q_OBJECT
public:
    explicit CoverBackground(double dimension, QWidget* parent = nullptr);
    // Paints the disc into the square `box` (the padding of 8 is taken inside it).
    static void paint(QPainter& painter, const QRectF& box);

protected:
    void paintEvent(QPaintEvent* event) override;
};
