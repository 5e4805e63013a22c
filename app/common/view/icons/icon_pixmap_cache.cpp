/*
 * Looks up a text key made of set, glyph, colour, size and pixel ratio, and renders through Iconz
 * only on a miss.
 */
#include "common/view/icons/icon_pixmap_cache.h"

#include "common/view/icons/iconz.h"

QPixmap IconPixmapCache::pixmap(const IconData& data, int size, const QColor& color, qreal dpr) {
    const QString key = QString::number(int(data.set)) + u'|' + QString::number(data.codePoint) +
                        u'|' + data.glyphName() + u'|' + QString::number(color.rgba()) + u'|' +
                        QString::number(size) + u'|' + QString::number(dpr);
    auto it = pixmaps_.constFind(key);
    if (it != pixmaps_.constEnd()) return *it;
    // Bounded: colours follow the theme, and each theme change would add a set.
    if (pixmaps_.size() > 256) pixmaps_.clear();
    QPixmap pm = Iconz::pixmap(data, size, color, dpr);
    // The limit is tested before the insert, so the map holds at most 257 entries.
    pixmaps_.insert(key, pm);
    return pm;
}
