#pragma once

#include "common/view/theme/text_theme.h"

class QWidget;
class QLabel;

// Small helpers for applying theme values to plain Qt widgets.
class WidgetX {
public:
    // Font and colour of a text style on a label or any widget drawing text.
    static void applyTextStyle(QWidget* widget, const TextStyle& style);
    // A label that shows outside text as it is: never as rich text, never opening links.
    static QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
};
