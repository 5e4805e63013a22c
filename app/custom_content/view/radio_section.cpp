/*
 * Builds the starred stations group as a single tile whose buttons export, import and remove the
 * stations through an OPML file or a wipe. The constructor only describes the actions in a setup;
 * CollectionTransferButtons creates the row from it. After an import the starred station manager
 * is invalidated.
 */
#include "custom_content/view/radio_section.h"

#include "custom_content/view/collection_transfer_buttons.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "radio/manager/radio_star_station_manager.h"
#include "settings/view/settings_list_tile.h"

using namespace Qt::StringLiterals;

RadioSection::RadioSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().radio(), {}, parent) {
    setObjectName(u"radioSection"_s);
    const auto& l10n = AppLocalizations::of();
    // Each field is set before build() takes the setup by move. The import callback keeps a
    // pointer to the scope, so the scope must outlive the buttons.
    CollectionTransferButtons::Setup setup;
    setup.exportAction = {u"exportStations"_s, l10n.exportStarredStationsToOpmlFile(),
                          l10n.exportingStationsPleaseWait()};
    setup.exporter = &CustomContentService::exportStarredStationsToOpmlFile;
    setup.importAction = {u"importStations"_s, l10n.importStarredStationsFromOpmlFile(),
                          l10n.importingStationsPleaseWait()};
    setup.importer = &CustomContentService::importStarredStationsFromOpmlFile;
    // The side panel and the radio pages show the imported stations.
    setup.afterImport = [scope = &scope] { scope->invalidate(radioStarStationManagerProvider); };
    setup.removeAction = {u"removeAllStations"_s, l10n.removeAllStarredStations(), {}};
    setup.removeKind = WipeType::radio;
    const auto buttons = CollectionTransferButtons::build(this, scope, std::move(setup));
    export_ = buttons.exportButton;
    import_ = buttons.importButton;
    // The group has just this one entry, hence the `single` position instead of first or last.
    addEntry(new SettingsListTile(ListTilePosition::single, {}, l10n.starredStations(), {},
                                  buttons.row));
}
