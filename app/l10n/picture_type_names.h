#pragma once

#include "l10n/app_localizations.h"

// The names of the picture types that tags give embedded pictures (ID3v2 codes 0 to 20:
// other, file icon, ..., publisher/studio logotype).
class PictureTypeNames {
public:
    static constexpr int count = 21;

    // The name of picture type `code`; any code from 20 on is the publisher/studio logotype,
    // and a negative one, which no tag holds, counts as "other".
    static QString localize(const AppLocalizations& l10n, int code);
};
