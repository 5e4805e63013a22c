/*
 * Builds the group of resource switches, each bound to its own preference key through
 * PreferenceSwitch::tile(), so the section keeps no values and needs no store code of its own.
 */
#include "settings/view/resource_section.h"

#include "common/data/preference_keys.h"
#include "l10n/app_localizations.h"
#include "settings/view/preference_switch.h"
#include "settings/view/settings_list_tile.h"

using namespace Qt::StringLiterals;

ResourceSection::ResourceSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().resourceSectionTitle(), {}, parent) {
    setObjectName(u"resourceSection"_s);
    const auto& l10n = AppLocalizations::of();
    // The positions must follow the order of the calls: first rounds the top corners, last the
    // bottom ones, and middle neither. An entry added after the third has to take over last and
    // leave middle to saveWindowSize, or the block would show rounded corners in its midst.
    addEntry(PreferenceSwitch::tile(scope, PreferenceKeys::useMoreAnimations,
                                    ListTilePosition::first, l10n.useMoreAnimationsTitle(),
                                    l10n.useMoreAnimationsDescription()));
    addEntry(PreferenceSwitch::tile(scope, PreferenceKeys::dataSafeMode, ListTilePosition::middle,
                                    l10n.enableDataSafeModeSettingTitle(),
                                    l10n.enableDataSafeModeSettingDescription()));
    // Off while unset, although the window-size listener stores true at start.
    addEntry(PreferenceSwitch::tile(scope, PreferenceKeys::saveWindowSize, ListTilePosition::last,
                                    l10n.saveWindowSizeTitle(), l10n.saveWindowSizeDescription()));
}
