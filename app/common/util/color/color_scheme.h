/*
 * Plain colour values that SchemeTonalSpot::fromPalettes fills from tonal palettes; until then
 * each colour is an invalid QColor.
 */
#pragma once

#include <QColor>

// The colour roles of one light or dark theme.
struct ColorScheme {
    bool isDark = false;

    QColor primary, onPrimary, primaryContainer, onPrimaryContainer, inversePrimary;
    // These four take the same tone in light and dark schemes, unlike the primary row above.
    QColor primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor secondaryFixed, secondaryFixedDim, onSecondaryFixed, onSecondaryFixedVariant;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor background, onBackground;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor inverseSurface, onInverseSurface;
    QColor outline, outlineVariant;
    QColor shadow, scrim, surfaceTint;

    // Compares isDark too, so a light and a dark scheme are unequal even if all colours match.
    bool operator==(const ColorScheme&) const = default;
};
