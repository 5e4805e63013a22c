#pragma once

#include <QColor>
#include <QSize>

#include <optional>

enum class TitleBarStyle { normal, hidden };

// The options applied while the main window is made ready, in the order of the fields.
struct WindowOptions {
    std::optional<TitleBarStyle> titleBarStyle;
    bool windowButtonVisibility = true;
    std::optional<QSize> minimumSize;
    std::optional<QColor> backgroundColor;
    std::optional<bool> skipTaskbar;
};
