#pragma once

#include "common/view/palette_change_hook.h"
#include "custom_content/data/wipe_type.h"
#include "settings/view/settings_section.h"

#include <qcoro/qcorotask.h>

class QPushButton;
class SettingsListTile;
class StateScope;

// The last section of the settings page: export everything, and reset everything. A reset
// that succeeds closes the window through its normal close sequence; one that fails says so
// in its dialog and leaves the application open.
class ResetSection : public SettingsSection {
    Q_OBJECT

public:
    static constexpr int index = 6;

    explicit ResetSection(StateScope& scope, QWidget* parent = nullptr);

    QPushButton* exportButton() const { return export_; }
    QPushButton* resetButton() const { return reset_; }
    SettingsListTile* exportTile() const { return exportTile_; }
    SettingsListTile* resetTile() const { return resetTile_; }

    // Wipes everything; throws what failed.
    static QCoro::Task<bool> wipeEverything(StateScope* scope);
    // The "remove all" of the podcast and station sections: its own confirmation, then the
    // wipe of that kind. A failure stays in the dialog.
    static QCoro::Task<void> confirmRemoveAll(QWidget* context, StateScope& scope, WipeType type);

private:
    QCoro::Task<void> confirmReset();
    void applyLook();

    StateScope* scope_;
    QPushButton* export_ = nullptr;
    QPushButton* reset_ = nullptr;
    SettingsListTile* exportTile_ = nullptr;
    SettingsListTile* resetTile_ = nullptr;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
};
