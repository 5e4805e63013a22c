#pragma once

#include "common/data/search_type.h"

#include <QPushButton>

// "Discover": a station search of the given type from scratch, then the search page.
class OpenRadioSearchButton : public QPushButton {
    Q_OBJECT
public:
    explicit OpenRadioSearchButton(SearchType searchType, QWidget* parent = nullptr);

private:
    SearchType searchType_;
};
