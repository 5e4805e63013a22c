/*
 * Hands the shell one fixed page with order 0. Title, icon and page are callables, so the
 * localized text is looked up, and the page built on the root scope, only when they are called.
 */
#include "search/view/search_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "common/view/icons/iconz.h"
#include "common/view/icons/side_panel_icon.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "search/view/search_page.h"

void SearchPages::registerWith(ShellPages& pages) {
    pages.addFixedPage({
        .id = PageIds::search,
        .order = 0,
        .title = [] { return AppLocalizations::of().search(); },
        .icon = [](bool) { return sidePanelIcon(Iconz::search()); },
        .page = [] { return new SearchPage(StateScope::root()); },
    });
}
