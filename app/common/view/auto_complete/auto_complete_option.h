#pragma once

#include <QString>

// One row of an auto-complete pop-up: its title, its tool-tip and whether its star is filled.
struct AutoCompleteOption {
    QString title;
    QString toolTip;
    bool starred = false;

    bool operator==(const AutoCompleteOption&) const = default;
};
