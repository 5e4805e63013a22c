/*
 * An indeterminate bar widget whose setters only store a value and ask for a repaint or a new
 * height; its look is worked out while painting, and its loop follows the show and hide events.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The linear progress indicator, always indeterminate.
class LinearProgress : public QWidget {
    Q_OBJECT
public:
    explicit LinearProgress(QWidget* parent = nullptr);
    void setColor(const QColor& color) {
        color_ = color;
        update();
    }
    void setBackgroundColor(const QColor& color) {
        background_ = color;
        update();
    }
    void setMinHeight(int height);
    QSize sizeHint() const override { return {200, minHeight_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // While invalid, paintEvent takes the theme's colour instead.
    QColor color_, background_;
    int minHeight_ = 4;
    qreal phase_ = 0;
    QVariantAnimation* run_ = nullptr;
};
