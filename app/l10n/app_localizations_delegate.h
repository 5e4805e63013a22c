#pragma once

#include "l10n/app_localizations.h"
#include "l10n/locale_id.h"

#include <QList>

// The table of a locale: pt_BR, zh_HK and zh_TW have country tables of their own; every
// other locale gets its language's table ("in" counts as Indonesian). Throws
// UnsupportedLocaleException when the language has no table. The table lives for the process.
const AppLocalizations& lookupAppLocalizations(const LocaleId& locale);

// What the localization scope asks of the catalogue.
class AppLocalizationsDelegate {
public:
    // The catalogue's 27 locales in its order: ar, cs, ... pt, pt_BR, ... zh, zh_HK, zh_TW.
    static const QList<LocaleId>& supportedLocales();
    // True when the locale's language has a table, whatever its country (pt_PT, de_AT).
    static bool isSupported(const LocaleId& locale);
    // Loading never waits: the tables are compiled in.
    static const AppLocalizations& load(const LocaleId& locale) {
        return lookupAppLocalizations(locale);
    }
};
