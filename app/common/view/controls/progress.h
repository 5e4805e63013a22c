#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// The circular progress indicator: determinate with a value (0..1), else spinning. The
// seed-colour look draws a track only for a determinate value (the given background or the
// primary colour at 30 %); the desktop look always draws its track.
class Progress : public QWidget {
    Q_OBJECT
public:
    explicit Progress(QWidget* parent = nullptr);
    ~Progress() override;

    void setValue(std::optional<double> value);
    std::optional<double> value() const { return value_; }
    void setColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    void setStrokeWidth(qreal width);
    void setAdaptive(bool adaptive) { adaptive_ = adaptive; }

    // The track colour drawn now, invalid when there is none.
    QColor trackColor() const;
    QColor indicatorColor() const;

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<double> value_;
    QColor color_, background_;
    qreal strokeWidth_ = 3;
    bool adaptive_ = true;
    qreal phase_ = 0;
    QVariantAnimation* spin_ = nullptr;
};

// An endless 0..1 animation owned by `owner`, shared by the progress indicators.
QVariantAnimation* progressLoop(QObject* owner, int ms, std::function<void(qreal)> onValue);
