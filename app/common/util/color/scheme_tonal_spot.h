#pragma once

#include "common/util/color/color_scheme.h"
#include "common/util/color/tonal_palette.h"

#include <QColor>

// The tonal-spot colour scheme of a seed colour at standard contrast: calm palettes around the
// seed's hue, with the role tones of the published scheme. The seed's alpha is ignored.
class SchemeTonalSpot {
public:
    struct Palettes {
        TonalPalette primary, secondary, tertiary, neutral, neutralVariant, error;
    };

    static Palettes palettesFor(QRgb seed);
    static ColorScheme build(QRgb seed, bool isDark);
    static ColorScheme fromPalettes(const Palettes& palettes, bool isDark);
};
