/*
 * Declares the settings section that pairs the online lyrics switch with the choice of source.
 */
#pragma once

#include "settings/view/settings_section.h"

class PreferenceSwitch;
class QToolButton;
class SettingsListTile;
class StateScope;

// Whether lyrics are looked up online, and where.
class LyricsSection : public SettingsSection {
    Q_OBJECT
public:
    explicit LyricsSection(StateScope& scope, QWidget* parent = nullptr);

    PreferenceSwitch* onlineSwitch() const { return online_; }
    SettingsListTile* onlineTile() const { return onlineTile_; }
    SettingsListTile* sourceTile() const { return sourceTile_; }
    QToolButton* sourceButton() const { return source_; }

private:
    // Brings tile positions, visibility and the source name in line with the settings; it
    // dereferences the pointers below, so the constructor calls it last.
    void refresh();

    StateScope& scope_;
    PreferenceSwitch* online_ = nullptr;
    SettingsListTile* onlineTile_ = nullptr;
    SettingsListTile* sourceTile_ = nullptr;
    QToolButton* source_ = nullptr;
};
