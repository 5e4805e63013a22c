#pragma once

#include "common/view/icons/icon_data.h"
#include "common/view/palette_change_hook.h"

#include <QColor>
#include <QToolButton>

#include <functional>

// An icon button of the player: one glyph in one colour, optionally drawn selected. A press
// runs the action only while enabled; pressing never flips the selected look by itself.
class PlayerIconButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlayerIconButton(QWidget* parent = nullptr);

    void setGlyph(const IconData& glyph, const QColor& color);
    const IconData& glyph() const { return glyph_; }
    QColor glyphColor() const { return color_; }
    void setSelected(bool selected) { setChecked(selected); }
    bool isSelected() const { return isChecked(); }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

protected:
    void nextCheckState() override {}
    // Called when the theme or the language changes: set glyph, colour and texts again.
    virtual void refresh() {}

private:
    IconData glyph_;
    QColor color_;
    std::function<void()> action_;
    PaletteChangeHook paletteHook_{this,
                                   [this] {
                                       glyph_ = {};
                                       refresh();
                                   },
                                   PaletteChangeHook::Also::languageChange};
};
