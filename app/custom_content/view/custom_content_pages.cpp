/*
 * Registers the page for adding content as a fixed entry of the shell. Title, icon and page are
 * given as functions, so the text is looked up and the page built when they are called, not at
 * registration.
 */
#include "custom_content/view/custom_content_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "common/view/icons/iconz.h"
#include "common/view/icons/side_panel_icon.h"
#include "custom_content/view/custom_content_page.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

void CustomContentPages::registerWith(ShellPages& pages) {
    pages.addFixedPage({
        .id = PageIds::newCustomContent,
        .order = 4,
        .placement = SidePanelPage::Placement::framed,
        .title = [] { return AppLocalizations::of().add(); },
        .icon = [](bool) { return sidePanelIcon(Iconz::plus()); },
        .page = [] { return new CustomContentPage(StateScope::root()); },
    });
}
