/*
 * Fills the shell's and the player's registries with factories for the radio's pages, titles,
 * icons and lists. A slot is filled only while it is still empty, so an entry set earlier wins and
 * a repeated call changes nothing. The factories build their widgets later, when they are called,
 * against StateScope::root().
 */
#include "radio/view/radio_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/view/main_page_icon.h"
#include "player/view/player_view_slots.h"
#include "radio/manager/radio_star_station_manager.h"
#include "radio/view/radio_history_list.h"
#include "radio/view/radio_page.h"
#include "radio/view/station_page.h"
#include "radio/view/station_page_icon.h"
#include "radio/view/station_title.h"

void RadioPages::registerWith(ShellPages& pages) {
    if (!pages.hasFixedPage(PageIds::radio)) {
        pages.addFixedPage({
            .id = PageIds::radio,
            .order = 2,
            .title = [] { return AppLocalizations::of().radio(); },
            .icon =
                [](bool selected) {
                    return new MainPageIcon(StateScope::root(), selected, AudioType::radio);
                },
            .page = [] { return new RadioPage(StateScope::root()); },
        });
    }
    // The starred station manager is the source of the entries; the three factories below turn the
    // uuid of one entry into its widgets.
    if (!pages.stations.source.isSet())
        pages.stations.source = MasterSource::of(radioStarStationManagerProvider);
    if (!pages.stations.title)
        pages.stations.title = [](const QString& uuid) {
            return new StationTitle(StateScope::root(), uuid);
        };
    if (!pages.stations.page)
        pages.stations.page = [](const QString& uuid) {
            return new StationPage(StateScope::root(), uuid);
        };
    if (!pages.stations.icon) {
        pages.stations.icon = [](const QString& uuid, bool selected) {
            return new StationPageIcon(StateScope::root(), uuid, selected, sidePanelIconSize);
        };
    }
}

// The two overloads fill separate registries, so calling one leaves the other's slots as they
// were.
void RadioPages::registerWith(PlayerViewSlots& slots) {
    if (!slots.stationPage)
        slots.stationPage = [](const QString& uuid) -> QWidget* {
            return new StationPage(StateScope::root(), uuid);
        };
    if (!slots.radioHistoryList)
        slots.radioHistoryList = [](QWidget* parent) -> QWidget* {
            return new RadioHistoryList(StateScope::root(), parent);
        };
}
