#pragma once

#include "common/data/directory_country.h"
#include "common/view/auto_complete/auto_complete_option.h"
#include "common/view/auto_complete/auto_complete_option_delegate.h"

#include <QSet>

class AppLocalizations;

// One row of the country picker: the label (flag and name) on one line, the localized name as
// tool-tip, and a compact star that is filled for a favourite.
class CountryTile {
public:
    static AutoCompleteOption option(DirectoryCountry country, const QSet<QString>& favouriteCodes,
                                     const AppLocalizations& l10n);
    static AutoCompleteOptionDelegate::Look look();
};
