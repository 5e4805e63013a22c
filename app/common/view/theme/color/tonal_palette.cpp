/*
 * Solves each tone of the palette's hue and chroma once and answers repeats from cache_.
 */
#include "common/view/theme/color/tonal_palette.h"

#include "common/view/theme/color/hct.h"

QRgb TonalPalette::tone(int tone) const {
    auto it = cache_.constFind(tone);
    if (it != cache_.constEnd()) return *it;
    const QRgb argb = Hct::solveToArgb(hue_, chroma_, tone);
    cache_.insert(tone, argb);
    return argb;
}
