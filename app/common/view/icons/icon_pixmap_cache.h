#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>

struct IconData;

// The glyph pixmaps a list delegate paints on every row, rendered once per glyph, size,
// colour and pixel ratio.
class IconPixmapCache {
public:
    QPixmap pixmap(const IconData& data, int size, const QColor& color, qreal dpr);

private:
    QHash<QString, QPixmap> pixmaps_;
};
