#pragma once

#include "common/view/palette_change_hook.h"
#include "common/view/pickers/color_picker.h"

#include <QFrame>

class QLabel;
class QPushButton;

// The colour picker as a dialog over the window, titled "Select color". It does not hold a
// choice back: every colour is signalled as it is picked, and each way of closing keeps it.
class ColorPickerDialog : public QFrame {
    Q_OBJECT
public:
    static ColorPickerDialog* open(QWidget* context, const QColor& initial,
                                   QList<ColorSwatch> customSet = {});

    ColorPicker* picker() const { return picker_; }
    QString heading() const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    void dismiss();

Q_SIGNALS:
    void colorChanged(const QColor& color);

private:
    ColorPickerDialog(const QColor& initial, QList<ColorSwatch> customSet);
    void applyLook();

    QLabel* title_ = nullptr;
    ColorPicker* picker_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
};
