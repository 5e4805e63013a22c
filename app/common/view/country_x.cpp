#include "common/view/country_x.h"

#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "l10n/region_names.h"

using namespace Qt::StringLiterals;

QString CountryX::localize(DirectoryCountry country, const AppLocalizations& l10n) {
    // The catalogue lists its region messages in enumeration order; the tests hold the keys to it.
    return RegionNames::localize(l10n, int(country));
}

QString CountryX::messageKey(DirectoryCountry country) {
    return u"region"_s + StringExtension::capitalized(DirectoryCountries::name(country));
}

QString CountryX::flag(DirectoryCountry country) {
    return flagOfCode(DirectoryCountries::code(country));
}

QString CountryX::flagOfCode(const QString& code) {
    if (code.size() != 2) return {};
    // 'A' + 0x1F1A5 is U+1F1E6, the regional indicator A.
    constexpr char32_t offset = 0x1F1A5;
    const QString upper = code.toUpper();
    const char32_t indicators[2] = {char32_t(upper.at(0).unicode()) + offset,
                                    char32_t(upper.at(1).unicode()) + offset};
    return QString::fromUcs4(indicators, 2);
}

QString CountryX::label(DirectoryCountry country, const AppLocalizations& l10n) {
    return flag(country) + u' ' + localize(country, l10n);
}
