#include "common/view/pickers/country_tile.h"

#include "common/view/country_x.h"

AutoCompleteOption CountryTile::option(DirectoryCountry country,
                                       const QSet<QString>& favouriteCodes,
                                       const AppLocalizations& l10n) {
    return AutoCompleteOption{CountryX::label(country, l10n), CountryX::localize(country, l10n),
                              favouriteCodes.contains(DirectoryCountries::code(country))};
}

AutoCompleteOptionDelegate::Look CountryTile::look() {
    // The star button has no padding of its own: as wide as its 20-pixel icon.
    return AutoCompleteOptionDelegate::Look{QMargins(10, 0, 0, 0), 20, 20};
}
