#pragma once

#include "common/data/search_type.h"

#include <QPushButton>

// "Discover": a station search of the given type from scratch, then the search page.
class OpenRadioSearchButton : public QPushButton {
    Q_OBJECT
public:
    explicit OpenRadioSearchButton(SearchType searchType, QWidget* parent = nullptr);

    // The empty state of the radio collection's grids: the message, and this button below it.
    static QWidget* emptyState(const QString& objectName, const QString& message,
                               SearchType searchType, QWidget* parent);

private:
    SearchType searchType_;
};
