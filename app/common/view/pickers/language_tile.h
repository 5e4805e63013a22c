#pragma once

#include "common/data/simple_language.h"
#include "common/view/auto_complete/auto_complete_option.h"
#include "common/view/auto_complete/auto_complete_option_delegate.h"

#include <QSet>

// One row of the language picker: the name capitalized ("Ndebele, north") and a star that is
// filled for a favourite.
class LanguageTile {
public:
    static AutoCompleteOption option(const SimpleLanguage& language,
                                     const QSet<QString>& favouriteCodes);
    static AutoCompleteOptionDelegate::Look look();
};
