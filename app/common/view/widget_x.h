#pragma once

#include "common/view/theme/text_theme.h"

#include <QRect>

#include <functional>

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

    // Flags that draw `text` at the leading edge of a row laid out in `direction`, in the
    // text's own order: a file name keeps its order in a right-to-left window.
    static int leadingTextFlags(const QString& text, Qt::LayoutDirection direction);

    // Where a popup of `size` opens by `anchor` inside `window` (both global): below the
    // anchor, else above it, lined up with its leading edge, and moved in from the window's
    // edges; a popup larger than the window starts at its top left.
    static QPoint popupPosition(const QRect& anchor, const QSize& size, const QRect& window,
                                Qt::LayoutDirection direction);
    // Places `popup` by popupPosition each time it shows, inside the window of `context`:
    // Qt keeps popups on the screen only, and a window smaller than the screen lost its
    // menus past its edges. `anchor` gives the global rect to open by at that moment.
    static void keepPopupInWindow(QWidget* popup, QWidget* context, std::function<QRect()> anchor);
    // The same, opening by `anchor`, a widget: its global rect.
    static void keepPopupInWindow(QWidget* popup, QWidget* anchor);
};
