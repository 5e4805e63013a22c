#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// What the callers set on a picker's box and field, beside its data.
struct PickerFieldParams {
    std::optional<int> width;   // without one, the width the layout gives
    std::optional<int> height;  // without one, 36
    bool dense = false;
    bool filled = false;
    std::optional<QMargins> contentPadding;
    QWidget* suffix = nullptr;  // shown at the field's end; the picker takes it
    bool autofocus = false;
};
