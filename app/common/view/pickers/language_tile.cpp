/*
 * Turns a language into a row whose second text stays empty, with the star set by its code, and
 * gives the measures for such rows.
 */
#include "common/view/pickers/language_tile.h"

#include "extensions/string_x.h"

AutoCompleteOption LanguageTile::option(const SimpleLanguage& language,
                                        const QSet<QString>& favouriteCodes) {
    return AutoCompleteOption{
        StringExtension::capitalized(language.name), {}, favouriteCodes.contains(language.code)};
}

AutoCompleteOptionDelegate::Look LanguageTile::look() {
    return AutoCompleteOptionDelegate::Look{QMargins(10, 0, 5, 0), 24, 40};
}
