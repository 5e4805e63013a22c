#pragma once

#include "common/view/icons/icon_data.h"
#include "common/view/palette_change_hook.h"

#include <QColor>
#include <QObject>

#include <functional>

class QAbstractButton;

// Keeps a button's icon in the current theme: the glyph is asked for again, and tinted in the
// current colour, whenever the application's palette changes (every reseed), so pages need not
// rebuild to follow a new theme.
//   ThemedIcon::bind(button, &Iconz::search);
//   ThemedIcon::bind(button, &Iconz::heart, [] { return
//   ThemeDataX::contrastyPrimary(ThemeController::current()); });
class ThemedIcon : public QObject {
    Q_OBJECT
public:
    using Getter = std::function<IconData()>;
    using ColorSource = std::function<QColor()>;

    // The button owns the binding; binding again replaces it.
    static ThemedIcon* bind(QAbstractButton* button, Getter getter, ColorSource color = {},
                            int size = 20);
    void refresh();

private:
    ThemedIcon(QAbstractButton* button, Getter getter, ColorSource color, int size);
    QAbstractButton* button_;
    Getter getter_;
    ColorSource color_;
    int size_;
    PaletteChangeHook paletteHook_;
};
