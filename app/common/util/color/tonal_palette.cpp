/*
 * Looks up a tone in the palette's own cache and runs the solver only on a miss.
 */
#include "common/util/color/tonal_palette.h"

#include "common/util/color/hct.h"

QRgb TonalPalette::tone(int tone) const {
    auto it = cache_.constFind(tone);
    if (it != cache_.constEnd()) return *it;
    const QRgb argb = Hct::solveToArgb(hue_, chroma_, tone);
    cache_.insert(tone, argb);
    return argb;
}
