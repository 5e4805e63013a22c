#pragma once

#include "common/view/palette_change_hook.h"

#include <QToolButton>

#include <functional>

class StateScope;

// The search icon button: pressing it calls `onPressed`, or opens the search page of the
// scope's router. Selected, its icon takes the on-surface colour.
class SearchButton : public QToolButton {
    Q_OBJECT
public:
    explicit SearchButton(std::function<void()> onPressed, bool selected = false,
                          QWidget* parent = nullptr);
    explicit SearchButton(StateScope& scope, bool selected = false, QWidget* parent = nullptr);

private:
    void applyLook();
    std::function<void()> onPressed_;
    bool selected_;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); },
                                   PaletteChangeHook::Also::languageChange};
};
