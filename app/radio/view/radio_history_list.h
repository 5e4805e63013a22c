#pragma once

#include "radio/view/radio_history_list_view.h"

// Every heard title of this run as a list of its own (the full-window player's history
// tab): simple tiles that never open a station, 20 px of space left, right and below.
class RadioHistoryList : public RadioHistoryListView {
    Q_OBJECT
public:
    static constexpr int padding = 20;

    explicit RadioHistoryList(StateScope& scope, QWidget* parent = nullptr);
};
