#pragma once

#include "common/data/directory_country.h"

#include <QString>

class AppLocalizations;

// How a directory country reads on screen.
class CountryX {
public:
    // The catalogue message "region" + the value name with only its first letter in upper
    // case: `bosniaAndHerzegovina` reads `regionBosniaandherzegovina`.
    static QString localize(DirectoryCountry country, const AppLocalizations& l10n);
    // The key of that message.
    static QString messageKey(DirectoryCountry country);
    // The two regional indicators of the code; empty unless the code has two characters.
    static QString flag(DirectoryCountry country);
    static QString flagOfCode(const QString& code);
    // The flag, one blank and the localized name.
    static QString label(DirectoryCountry country, const AppLocalizations& l10n);
};
