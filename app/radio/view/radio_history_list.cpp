/*
 * Sets up the shared history list for all stations, with simple tiles and no navigation.
 */
#include "radio/view/radio_history_list.h"

RadioHistoryList::RadioHistoryList(StateScope& scope, QWidget* parent)
    : RadioHistoryListView(scope, std::nullopt, false, RadioHistoryTile::Variant::simple, parent) {
    setViewportMargins(padding, 0, padding, padding);
}
