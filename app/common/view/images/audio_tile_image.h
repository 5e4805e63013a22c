#pragma once

#include "common/data/audio.h"

#include <QImage>
#include <QWidget>

class ServiceRegistry;
class TileImageLoader;
class QPainter;
struct ThemeData;

// The square picture of an audio row, with corners of a sixth of its side: the album cover
// of a library title, else the audio's remote picture (decoded at twice the side), else and
// while loading the audio's fall-back icon.
class AudioTileImage : public QWidget {
    Q_OBJECT
public:
    // The picture comes from the registry's ImageCache.
    AudioTileImage(ServiceRegistry& services, Audio audio, double size, QWidget* parent = nullptr);

    // Whether the picture (not the fall-back) is drawn now.
    bool showsPicture() const;

    // Paints a tile picture into `box`: the picture when given, else the fall-back.
    static void paint(QPainter& painter, const QRectF& box, const Audio& audio,
                      const std::optional<QImage>& picture, const ThemeData& theme, qreal dpr);
    // The decoded side a tile of `size` asks for: twice the size, whatever the display.
    static int pixelSideFor(double size) { return int(size * 2); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Audio audio_;
    double size_;
    TileImageLoader* loader_;
};
