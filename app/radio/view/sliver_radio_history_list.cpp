/*
 * Fixes the tile variant to regular and replaces the viewport's size hint with one taken from the
 * laid-out contents.
 */
#include "radio/view/sliver_radio_history_list.h"

#include <QAbstractItemModel>

SliverRadioHistoryList::SliverRadioHistoryList(StateScope& scope,
                                               std::optional<QString> stationFilter, bool navigate,
                                               QWidget* parent)
    : RadioHistoryListView(scope, std::move(stationFilter), navigate,
                           RadioHistoryTile::Variant::regular, parent) {}

QSize SliverRadioHistoryList::viewportSizeHint() const {
    // Without a model or rows there are no tiles to measure, so the base class's hint is used.
    if (!model() || model()->rowCount() == 0) return QListView::viewportSizeHint();
    return {viewport()->width(), contentsSize().height()};
}
