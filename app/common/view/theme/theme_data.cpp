/*
 * Chooses switch colours by comparing the whole set of interaction states, so a combination
 * without its own case falls through to the last return of the method.
 */
#include "common/view/theme/theme_data.h"

#include "common/view/theme/color_x.h"

namespace {
bool onlyDisabled(const WidgetStates& s) {
    // `selected` is left out on purpose of the test: a disabled switch matches whether it is on or
    // off.
    return s.disabled && !s.hovered && !s.focused && !s.pressed;
}
bool isEmpty(const WidgetStates& s) {
    return !s.disabled && !s.selected && !s.hovered && !s.focused && !s.pressed;
}
bool onlyHovered(const WidgetStates& s) {
    return s.hovered && !s.disabled && !s.selected && !s.focused && !s.pressed;
}
}  // namespace

QColor ThemeData::switchThumbColor(const WidgetStates& states) const {
    const auto& s = colorScheme;
    if (states.disabled) return ColorX::withAlpha(s.onSurface, 0.5);
    return s.isDark ? s.primaryFixed : s.primary;
}

QColor ThemeData::switchTrackColor(const WidgetStates& states) const {
    const auto& s = colorScheme;
    // {disabled} and {disabled, selected} exactly.
    if (onlyDisabled(states)) return ColorX::withAlpha(s.onSurface, 0.3);
    if (onlyHovered(states)) return Qt::transparent;
    if (isEmpty(states)) return s.surface;
    // Reached by selected switches and by mixtures: selected with hovered is neither empty nor
    // only hovered.
    return s.primaryContainer;
}

QColor ThemeData::switchTrackOutlineColor(const WidgetStates& states) const {
    if (onlyDisabled(states)) return ColorX::withAlpha(colorScheme.onSurface, 0.3);
    return colorScheme.primary;
}
