/*
 * Registers the settings page with the shell and this module's sections with the page. Everything
 * is handed over as functions that run later, so registering creates no widget and needs no root
 * scope yet. The root scope must exist by the time a page or section is made.
 */
#include "settings/view/settings_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "common/view/icons/iconz.h"
#include "common/view/icons/side_panel_icon.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/about_section.h"
#include "settings/view/lyrics_section.h"
#include "settings/view/resource_section.h"
#include "settings/view/settings_page.h"
#include "settings/view/settings_sections.h"
#include "settings/view/theme_section.h"

void SettingsPages::registerWith(ShellPages& pages) {
    // Title and icon are functions too, so the title is looked up in the catalogue and the icon
    // chosen by selection at each call.
    pages.addFixedPage({
        .id = PageIds::settings,
        .order = 6,
        .placement = SidePanelPage::Placement::bottom,
        .title = [] { return AppLocalizations::of().settings(); },
        .icon =
            [](bool selected) {
                return sidePanelIcon(selected ? Iconz::settingsFilled() : Iconz::settings());
            },
        .page = [] { return new SettingsPage(StateScope::root()); },
    });
    // Sets the index back to 0, the theme section. With no root scope there is nothing to reset,
    // and the call does nothing.
    pages.resetSettingsScrollIndex = [] {
        if (StateScope::hasRoot()) StateScope::root().read(settingsScrollIndexProvider).set(0);
    };
}

void SettingsPages::registerWith(SettingsSections& sections) {
    // Registered under the page's own constants, because the index decides both the place in the
    // list and the target of a scroll.
    sections.set(SettingsPage::themeIndex, [] { return new ThemeSection(StateScope::root()); });
    sections.set(SettingsPage::resourceIndex,
                 [] { return new ResourceSection(StateScope::root()); });
    sections.set(SettingsPage::lyricsIndex, [] { return new LyricsSection(StateScope::root()); });
    sections.set(SettingsPage::aboutIndex, [] { return new AboutSection(StateScope::root()); });
}
