#pragma once

#include "common/data/audio.h"

#include <QColor>
#include <QWidget>

#include <optional>

struct ThemeData;
class QPainter;

// The picture of an audio that has none: a gradient in the colour of its title's first
// letter with the icon of its kind in the middle. Fills all the space it is given.
class AudioFallBackIcon : public QWidget {
    Q_OBJECT
public:
    AudioFallBackIcon(Audio audio, double iconSize, std::optional<QColor> color = {},
                      QWidget* parent = nullptr);

    // The colour the gradient is made from.
    static QColor baseColor(const Audio& audio, const std::optional<QColor>& color,
                            const ThemeData& theme);
    // Paints the fall-back into `box` (rows of lists paint it without a widget).
    static void paint(QPainter& painter, const QRectF& box, const Audio& audio, double iconSize,
                      const std::optional<QColor>& color, const ThemeData& theme, qreal dpr = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Audio audio_;
    double iconSize_;
    std::optional<QColor> color_;
};
