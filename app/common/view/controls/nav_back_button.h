#pragma once

#include "common/view/palette_change_hook.h"

#include <QToolButton>

class StateScope;

// Goes back one page: first the settings page's section index is reset, then the route is
// popped. Round in the desktop look.
class NavBackButton : public QToolButton {
    Q_OBJECT
public:
    explicit NavBackButton(StateScope& scope, QWidget* parent = nullptr);

private:
    void applyLook();
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); },
                                   PaletteChangeHook::Also::languageChange};
};
