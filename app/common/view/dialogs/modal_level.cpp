/*
 * Maps a dialog's severity to its badge colours and default icon. Error and info follow the colour
 * scheme, while warning and success use fixed theme colours.
 */
#include "common/view/dialogs/modal_level.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_data.h"

QColor ModalLevelX::backgroundColor(ModalLevel level, const ColorScheme& scheme) {
    switch (level) {
        case ModalLevel::warning:
            return QColor::fromRgba(ThemeData::warningColor);
        case ModalLevel::error:
            return scheme.error;
        case ModalLevel::info:
            return scheme.primary;
        case ModalLevel::success:
            return QColor::fromRgba(ThemeData::successColor);
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return scheme.primary;
}

QColor ModalLevelX::getColor(ModalLevel level, const ColorScheme& scheme) {
    // Derived from the background, so a new level needs its colour set in one place.
    return ColorX::contrastColor(backgroundColor(level, scheme));
}

IconData ModalLevelX::defaultIcon(ModalLevel level) {
    switch (level) {
        case ModalLevel::warning:
        case ModalLevel::error:
            return Iconz::warning();
        case ModalLevel::info:
            return Iconz::info();
        case ModalLevel::success:
            return Iconz::check();
    }
    return Iconz::info();
}
