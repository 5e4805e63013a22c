#pragma once

#include "radio/view/radio_history_list_view.h"

// The history inside a page that scrolls as a whole (the radio page, a station page):
// regular tiles, filtered to a station when given one; station names open station pages
// when `navigate` is set. It asks for the height of all its tiles.
class SliverRadioHistoryList : public RadioHistoryListView {
    Q_OBJECT
public:
    SliverRadioHistoryList(StateScope& scope, std::optional<QString> stationFilter, bool navigate,
                           QWidget* parent = nullptr);

protected:
    QSize viewportSizeHint() const override;
};
