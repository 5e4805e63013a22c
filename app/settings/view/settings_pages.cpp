#include "settings/view/settings_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/about_section.h"
#include "settings/view/lyrics_section.h"
#include "settings/view/resource_section.h"
#include "settings/view/settings_page.h"
#include "settings/view/settings_sections.h"
#include "settings/view/theme_section.h"

void SettingsPages::registerWith(ShellPages& pages) {
    pages.setPage(PageIds::settings, [] { return new SettingsPage(StateScope::root()); });
    pages.resetSettingsScrollIndex = [] {
        if (StateScope::hasRoot()) StateScope::root().read(settingsScrollIndexProvider).set(0);
    };
}

void SettingsPages::registerWith(SettingsSections& sections) {
    sections.set(SettingsPage::themeIndex, [] { return new ThemeSection(StateScope::root()); });
    sections.set(SettingsPage::resourceIndex,
                 [] { return new ResourceSection(StateScope::root()); });
    sections.set(SettingsPage::lyricsIndex, [] { return new LyricsSection(StateScope::root()); });
    sections.set(SettingsPage::aboutIndex, [] { return new AboutSection(StateScope::root()); });
}
