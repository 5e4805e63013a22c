#pragma once

#include "common/data/search_type.h"

#include <QPushButton>

class StateScope;

// "Discover": a station search of the given type from scratch, then the search page.
class OpenRadioSearchButton : public QPushButton {
    Q_OBJECT
public:
    OpenRadioSearchButton(StateScope& scope, SearchType searchType, QWidget* parent = nullptr);

    // The empty state of the radio collection's grids: the message, and this button below it.
    static QWidget* emptyState(StateScope& scope, const QString& objectName, const QString& message,
                               SearchType searchType, QWidget* parent);

private:
    StateScope& scope_;
    SearchType searchType_;
};
