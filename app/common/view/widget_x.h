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
    // Outside text as the label of a button or action: every "&" doubled, so it shows as it
    // is and marks no shortcut.
    static QString actionText(const QString& text);
    // Outside text as a tooltip: tooltips guess rich text, which would drop "<b>" from a
    // name; such a text is escaped so that it shows as it is.
    static QString plainToolTip(const QString& text);
};
