/*
 * Turns a seed colour into a ColorScheme in two stages: palettesFor builds five palettes around
 * the seed's hue plus a fixed one for errors, and fromPalettes picks a light or a dark tone for
 * each role. The palettes cache solved tones, so passing one Palettes to fromPalettes for both
 * modes solves each shared tone once. build makes new palettes on each call and keeps nothing.
 */
#include "common/util/color/scheme_tonal_spot.h"

#include "common/util/color/hct.h"

#include <cmath>

SchemeTonalSpot::Palettes SchemeTonalSpot::palettesFor(QRgb seed) {
    const Hct source = Hct::fromArgb(seed);
    // Only the hue is taken, so a pale seed and a vivid one of equal hue give the same scheme.
    const double hue = source.hue();
    // Values follow the member order of Palettes, so reordering that struct would silently swap
    // roles.
    return Palettes{TonalPalette(hue, 36.0),
                    TonalPalette(hue, 16.0),
                    TonalPalette(std::fmod(hue + 60.0, 360.0), 24.0),
                    TonalPalette(hue, 6.0),
                    TonalPalette(hue, 8.0),
                    TonalPalette(25.0, 84.0)};
}

ColorScheme SchemeTonalSpot::build(QRgb seed, bool isDark) {
    return fromPalettes(palettesFor(seed), isDark);
}

ColorScheme SchemeTonalSpot::fromPalettes(const Palettes& p, bool dark) {
    // Tone of a role: light value, dark value.
    auto t = [dark](const TonalPalette& palette, int light, int darkTone) {
        return QColor::fromRgb(palette.tone(dark ? darkTone : light));
    };
    ColorScheme s;
    s.isDark = dark;

    // primary and onPrimary lie 60 tones apart in both modes: 40 and 100 in light, 80 and 20 in
    // dark.
    s.primary = t(p.primary, 40, 80);
    s.onPrimary = t(p.primary, 100, 20);
    s.primaryContainer = t(p.primary, 90, 30);
    s.onPrimaryContainer = t(p.primary, 10, 90);
    s.inversePrimary = t(p.primary, 80, 40);
    s.primaryFixed = t(p.primary, 90, 90);
    s.primaryFixedDim = t(p.primary, 80, 80);
    s.onPrimaryFixed = t(p.primary, 10, 10);
    s.onPrimaryFixedVariant = t(p.primary, 30, 30);
    s.surfaceTint = t(p.primary, 40, 80);

    s.secondary = t(p.secondary, 40, 80);
    s.onSecondary = t(p.secondary, 100, 20);
    s.secondaryContainer = t(p.secondary, 90, 30);
    s.onSecondaryContainer = t(p.secondary, 10, 90);
    s.secondaryFixed = t(p.secondary, 90, 90);
    s.secondaryFixedDim = t(p.secondary, 80, 80);
    s.onSecondaryFixed = t(p.secondary, 10, 10);
    s.onSecondaryFixedVariant = t(p.secondary, 30, 30);

    s.tertiary = t(p.tertiary, 40, 80);
    s.onTertiary = t(p.tertiary, 100, 20);
    s.tertiaryContainer = t(p.tertiary, 90, 30);
    s.onTertiaryContainer = t(p.tertiary, 10, 90);
    s.tertiaryFixed = t(p.tertiary, 90, 90);
    s.tertiaryFixedDim = t(p.tertiary, 80, 80);
    s.onTertiaryFixed = t(p.tertiary, 10, 10);
    s.onTertiaryFixedVariant = t(p.tertiary, 30, 30);

    s.error = t(p.error, 40, 80);
    s.onError = t(p.error, 100, 20);
    s.errorContainer = t(p.error, 90, 30);
    s.onErrorContainer = t(p.error, 10, 90);

    s.background = t(p.neutral, 98, 6);
    s.onBackground = t(p.neutral, 10, 90);
    s.surface = t(p.neutral, 98, 6);
    s.onSurface = t(p.neutral, 10, 90);
    s.surfaceDim = t(p.neutral, 87, 6);
    s.surfaceBright = t(p.neutral, 98, 24);
    // From lowest to highest the light tones fall from 100 to 90 while the dark ones rise from 4
    // to 22.
    s.surfaceContainerLowest = t(p.neutral, 100, 4);
    s.surfaceContainerLow = t(p.neutral, 96, 10);
    s.surfaceContainer = t(p.neutral, 94, 12);
    s.surfaceContainerHigh = t(p.neutral, 92, 17);
    s.surfaceContainerHighest = t(p.neutral, 90, 22);
    s.inverseSurface = t(p.neutral, 20, 90);
    s.onInverseSurface = t(p.neutral, 95, 20);
    // Tone 0 is black whatever the hue.
    s.shadow = t(p.neutral, 0, 0);
    s.scrim = t(p.neutral, 0, 0);

    s.surfaceVariant = t(p.neutralVariant, 90, 30);
    s.onSurfaceVariant = t(p.neutralVariant, 30, 80);
    s.outline = t(p.neutralVariant, 50, 60);
    s.outlineVariant = t(p.neutralVariant, 80, 30);
    return s;
}
