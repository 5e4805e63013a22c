#include "radio/view/radio_history_list.h"

RadioHistoryList::RadioHistoryList(QWidget* parent)
    : RadioHistoryListView(std::nullopt, false, RadioHistoryTile::Variant::simple, parent) {
    setViewportMargins(padding, 0, padding, padding);
}
