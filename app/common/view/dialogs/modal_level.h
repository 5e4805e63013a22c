#pragma once

#include "common/util/color/color_scheme.h"
#include "common/view/icons/icon_data.h"

#include <QColor>

// The severity of a dialog: its badge colour and the style of its confirm button.
enum class ModalLevel { warning, error, info, success };

class ModalLevelX {
public:
    static QColor backgroundColor(ModalLevel level, const ColorScheme& scheme);
    // The foreground on the level's background: its contrast colour.
    static QColor getColor(ModalLevel level, const ColorScheme& scheme);
    static IconData defaultIcon(ModalLevel level);
};

// The form in which a view that can be shown modally lays itself out.
enum class ModalMode { dialog };
// The form of a filter control.
enum class OverlayMode { popup };
