#pragma once

#include "common/view/dialogs/color_picker_dialog.h"
#include "settings/view/settings_section.h"

#include <QList>
#include <QPointer>
#include <QRgb>

class PreferenceSwitch;
class QAbstractButton;
class QToolButton;
class QPushButton;
class SettingsListTile;
class StateScope;

// The look: the theme mode, the theme family, the icon set, the accent colour and the
// position display of the bottom player.
class ThemeSection : public SettingsSection {
    Q_OBJECT
public:
    static constexpr QRgb defaultCustomColor = 0xFFED3C63;

    explicit ThemeSection(StateScope& scope, QWidget* parent = nullptr);

    // The theme mode preview frames (system, light, dark) and which is selected.
    QList<QAbstractButton*> themeModeButtons() const { return modes_; }
    int selectedThemeIndex() const;
    QToolButton* iconSetButton() const { return iconSet_; }
    // Stores the icon set and rebuilds the window's views at the theme section.
    void chooseIconSet(int index);
    PreferenceSwitch* usePlayerColorSwitch() const { return usePlayerColor_; }
    PreferenceSwitch* useCustomColorSwitch() const { return useCustomColor_; }
    SettingsListTile* colorTile() const { return colorTile_; }
    QPushButton* colorButton() const { return colorButton_; }
    // The open colour dialog, if any.
    ColorPickerDialog* colorDialog() const { return colorDialog_; }

    static QString iconSetName(int index);

private:
    void refresh();
    void openColorDialog();

    StateScope& scope_;
    QList<QAbstractButton*> modes_;
    QToolButton* iconSet_ = nullptr;
    PreferenceSwitch* usePlayerColor_ = nullptr;
    PreferenceSwitch* useCustomColor_ = nullptr;
    SettingsListTile* colorTile_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    QPointer<ColorPickerDialog> colorDialog_;
};
