#pragma once

#include <QWidget>

class QVariantAnimation;

// A small spinning arc: the loading indicator of network pictures. It runs only while shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);
    void setStrokeWidth(qreal width) { strokeWidth_ = width; }
    QSize sizeHint() const override { return {36, 36}; }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal strokeWidth_ = 4;
    qreal phase_ = 0;
    QVariantAnimation* spin_ = nullptr;
};
