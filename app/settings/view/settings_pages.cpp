#include "settings/view/settings_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/settings_page.h"

void SettingsPages::registerWith(ShellPages& pages) {
    pages.setPage(PageIds::settings, [] { return new SettingsPage; });
    pages.resetSettingsScrollIndex = [] {
        if (StateScope::hasRoot()) StateScope::root().read(settingsScrollIndexProvider).set(0);
    };
}
