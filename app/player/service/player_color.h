#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRgb>

#include <optional>

// The player colour of a picture: the picture is quantized to a few representative
// colours, those are scored for how well they would seed a theme, and the best one seeds
// a colour scheme whose primary colour is the result. Pure and thread-safe: runs on workers.
class PlayerColor {
public:
    // The primary colour of the scheme seeded by the picture, or none when the bytes are
    // not a picture.
    static std::optional<QColor> fromImageData(const QByteArray& data);
    static std::optional<QColor> fromImage(const QImage& image);
    // The same colour at full saturation.
    static QColor fullySaturated(const QColor& color);

    // Colour (opaque ARGB) to pixel count, at most `maxColors` entries.
    static QHash<QRgb, int> quantize(const QImage& image, int maxColors = 128);
    // The colours best suited as theme seeds, best first; `fallback` when none fits.
    static QList<QRgb> score(const QHash<QRgb, int>& population, int desired = 4,
                             QRgb fallback = 0xff4285f4);
};
