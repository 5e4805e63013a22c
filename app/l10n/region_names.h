#pragma once

#include "l10n/app_localizations.h"

// The names of the country list's entries: position 0 is "no country", 1 to 249 the countries
// and territories in the list's fixed order (which is not quite alphabetical: North Korea
// stands before the Northern Mariana Islands). The radio and podcast country filters share it.
class RegionNames {
public:
    static constexpr int count = 250;

    // The name of the entry at `position` in the table's language. Throws std::out_of_range
    // outside 0 to 249.
    static QString localize(const AppLocalizations& l10n, int position);
};
