#pragma once

#include "common/view/palette_change_hook.h"
#include "common/view/pickers/picker_field_params.h"

#include <QWidget>

#include <functional>

class AutoCompleteField;

// What the language and country pickers share: the box of the given width and height (36
// unless given), the field with its decoration, hint and suffix, and autofocus.
class AutoCompletePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultHeight = 36;

    AutoCompleteField* field() const { return field_; }

protected:
    AutoCompletePicker(PickerFieldParams params, std::function<QString()> hint, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    // Re-reads the texts of the options and the hint (a new theme or language).
    virtual void relabel() {}

    AutoCompleteField* field_;

private:
    void applyLook();

    PickerFieldParams params_;
    std::function<QString()> hint_;
    bool shownOnce_ = false;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); },
                                   PaletteChangeHook::Also::languageChange};
};
