#pragma once

#include "common/view/icons/icon_data.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QString>

#include <optional>

// Draws glyphs of the three icon sets, tinted in one colour: the desktop set from symbolic SVG
// icons (the installed freedesktop theme, a few drawings of our own), the Apple-style set from
// its icon font by glyph name, the Material set from its font by code point. A glyph whose asset
// is missing falls back to the same role in another set instead of drawing nothing.
class IconRenderer {
public:
    static QPixmap pixmap(const IconData& icon, int size, const QColor& color, qreal dpr = 1.0);

    // Whether the icon's own set can draw it (no fall-back).
    static bool canDraw(const IconData& icon);

    // The symbolic icon name drawn for a desktop-set code point.
    static QString verdelIconName(char16_t codePoint);
    // The file drawn for a desktop-set code point, or empty when none is installed.
    static QString verdelIconFile(char16_t codePoint);
    // The Apple-style font's own name for a glyph name of the table.
    static QString appleStyleFontName(const QString& glyphName);
    static std::optional<char16_t> materialCodePoint(const QString& glyphName);

    // Where the fonts are looked for; tests may point elsewhere.
    static QString appleStyleFontFile();
    static QString materialFontFile();
};
