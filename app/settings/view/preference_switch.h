#pragma once

#include "common/data/setting.h"
#include "common/view/controls/common_switch.h"
#include "settings/view/settings_list_tile.h"

#include <QString>

#include <functional>

class StateScope;

// A switch bound to one bool preference: it shows the stored value (or the setting's
// default) and stores every toggle through the key's settings manager. A write that fails
// leaves it showing the stored value.
class PreferenceSwitch : public CommonSwitch {
    Q_OBJECT
public:
    PreferenceSwitch(StateScope& scope, const Setting<bool>& setting, QWidget* parent = nullptr);

    // The entry of a settings section that holds a switch of the setting: one line a switch.
    static SettingsListTile* tile(StateScope& scope, const Setting<bool>& setting,
                                  ListTilePosition position, const QString& title,
                                  const QString& description = {});

    const QString& key() const { return key_; }
    // The value as stored, or the default while unset.
    bool shownValue() const;
    // Replaces the plain store with `onToggle` (a flow that asks first); it gets the new value.
    void setOnToggle(std::function<void(bool)> onToggle) { onToggle_ = std::move(onToggle); }
    // Shows the stored value again (after a refused or cancelled change).
    void showStored();

Q_SIGNALS:
    // After the stored value changed.
    void storedChanged(bool value);

private:
    void store(bool value);

    StateScope& scope_;
    QString key_;
    bool whenUnset_;
    std::function<void(bool)> onToggle_;
};
