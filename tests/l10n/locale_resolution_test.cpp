/*
 * Checks the way from a raw system locale name to a translation table. LocaleId::parse()
 * normalizes the name, LocalizationScope::resolve() picks a supported locale from an ordered list
 * of preferences, and lookupAppLocalizations() returns the table for it. The helpers turn each
 * result into a string, so that the cases can be plain tables of input and expected name.
 */
#include "l10n/app_localizations_delegate.h"
#include "l10n/locale_id.h"
#include "l10n/localization_scope.h"
#include "l10n/unsupported_locale_exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The marker keeps a rejected name apart from any parsed one in the comparison and in the failure
// text.
QString parsed(const QString& raw) {
    const std::optional<LocaleId> id = LocaleId::parse(raw);
    return id ? id->name() : u"<none>"_s;
}

// The lookup throws for a language without a table, so an expected "en" also shows that resolve()
// itself fell back to a supported locale.
QString tableFor(const QStringList& preferred) {
    return lookupAppLocalizations(LocalizationScope::resolve(preferred)).localeName();
}

}  // namespace

TEST(LocaleId, ParsesRawSystemNames) {
    // A script such as Hant, a charset after the dot, a modifier after the @ and a variant such as
    // 1996 are dropped, and letter case is normalized. A region is two letters or three digits:
    // "es-419" keeps 419, while "pt-UTF" loses UTF and becomes "pt". A name without a valid
    // language gives no id, even when a country follows, as in "_BR".
    const QList<std::pair<QString, QString>> cases{
        {u"pt_BR"_s, u"pt_BR"_s},
        {u"pt-BR"_s, u"pt_BR"_s},
        {u"pt"_s, u"pt"_s},
        {u"zh-Hant-TW"_s, u"zh_TW"_s},
        {u"zh_Hans_CN"_s, u"zh_CN"_s},
        {u"zh-Hant"_s, u"zh"_s},
        {u"en_US.UTF-8"_s, u"en_US"_s},
        {u"sr_RS@latin"_s, u"sr_RS"_s},
        {u"es-419"_s, u"es_419"_s},
        {u"PT_br"_s, u"pt_BR"_s},
        {u"pt-UTF"_s, u"pt"_s},
        {u"de-DE-1996"_s, u"de_DE"_s},
        // Old codes become the current ones.
        {u"in"_s, u"id"_s},
        {u"in_ID"_s, u"id_ID"_s},
        {u"iw_IL"_s, u"he_IL"_s},
        {u"ji"_s, u"yi"_s},
        {u"jw"_s, u"jv"_s},
        {u"mo"_s, u"ro"_s},
        {u"de_DD"_s, u"de_DE"_s},
        {u"fr_FX"_s, u"fr_FR"_s},
        {u"fr_ZR"_s, u"fr_CD"_s},
        {u"C"_s, u"<none>"_s},
        {u"POSIX"_s, u"<none>"_s},
        {u""_s, u"<none>"_s},
        {u"C.UTF-8"_s, u"<none>"_s},
        {u"_BR"_s, u"<none>"_s},
        {u"p1"_s, u"<none>"_s},
    };
    for (const auto& [raw, expected] : cases) EXPECT_EQ(parsed(raw), expected) << raw.toStdString();
}

TEST(LocaleResolution, PicksTheTableOfTheSystemLocale) {
    // An exact country table is taken first, then the table of the language, and English when no
    // entry matches or the list is empty. For {nb, de_DE}, nb has no table, so de_DE is tried and
    // gives de. For {pt, pt-BR}, pt already matches, and the more specific entry after it is not
    // considered.
    const QList<std::pair<QStringList, QString>> cases{
        {{u"pt_BR"_s}, u"pt_BR"_s},
        {{u"pt_PT"_s}, u"pt"_s},
        {{u"pt"_s}, u"pt"_s},  // not Brazilian, although QLocale("pt") would say so
        {{u"zh_HK"_s}, u"zh_HK"_s},
        {{u"zh_TW"_s}, u"zh_TW"_s},
        {{u"zh-Hant-TW"_s}, u"zh_TW"_s},
        {{u"zh_CN"_s}, u"zh"_s},
        {{u"zh_SG"_s}, u"zh"_s},
        {{u"zh_MO"_s}, u"zh"_s},
        {{u"zh"_s}, u"zh"_s},
        {{u"de_AT"_s}, u"de"_s},
        {{u"fr_CA"_s}, u"fr"_s},
        {{u"in"_s}, u"id"_s},
        {{u"in_ID.UTF-8"_s}, u"id"_s},
        {{u"kk_KZ"_s}, u"kk"_s},
        {{u"he"_s}, u"en"_s},
        {{u"iw_IL"_s}, u"en"_s},
        {{u"nb"_s}, u"en"_s},
        {{u"nb_NO"_s}, u"en"_s},
        {{u"C"_s}, u"en"_s},
        {{}, u"en"_s},
        {{u"en_US.UTF-8"_s}, u"en"_s},
        // The first preferred locale that has a table wins.
        {{u"nb"_s, u"de_DE"_s}, u"de"_s},
        {{u"pt"_s, u"pt-BR"_s}, u"pt"_s},
        {{u"fr_FR"_s, u"pt_BR"_s}, u"fr"_s},
        // What QLocale::uiLanguages() gives for a Brazilian system.
        {{u"pt-BR"_s, u"pt-Latn-BR"_s, u"pt"_s}, u"pt_BR"_s},
    };
    for (const auto& [preferred, table] : cases) {
        EXPECT_EQ(tableFor(preferred), table) << preferred.join(u',').toStdString();
    }
}

TEST(LocaleResolution, LookupFollowsLanguageAndCountryTables) {
    EXPECT_EQ(lookupAppLocalizations(LocaleId(u"pt"_s, u"BR"_s)).localeName(), u"pt_BR");
    EXPECT_EQ(lookupAppLocalizations(LocaleId(u"pt"_s, u"PT"_s)).localeName(), u"pt");
    EXPECT_EQ(lookupAppLocalizations(LocaleId(u"zh"_s, u"CN"_s)).localeName(), u"zh");
    // Built directly rather than parsed, so the old code "in" must be understood on this path too.
    EXPECT_EQ(lookupAppLocalizations(LocaleId(u"in"_s, u"ID"_s)).localeName(), u"id");
    // The country matters only together with its language: BR selects a table for pt, not for de.
    EXPECT_EQ(lookupAppLocalizations(LocaleId(u"de"_s, u"BR"_s)).localeName(), u"de");
    // The same immutable table each time.
    EXPECT_EQ(&lookupAppLocalizations(LocaleId(u"de"_s)),
              &lookupAppLocalizations(LocaleId(u"de"_s, u"AT"_s)));

    // Unlike resolve(), the lookup has no English fallback. The exception is caught by hand
    // because its text must name the locale asked for.
    try {
        lookupAppLocalizations(LocaleId(u"he"_s, u"IL"_s));
        FAIL() << "he has no table";
    } catch (const UnsupportedLocaleException& e) {
        EXPECT_NE(std::string(e.what()).find("he_IL"), std::string::npos) << e.what();
    }
}

// Support is decided by language: pt_PT and de_AT count although only pt and de have tables. sr_RS
// is a well-formed locale and still fails, having no table for its language.
TEST(LocaleResolution, DelegateSupportsLanguagesWhateverTheCountry) {
    for (const LocaleId& locale :
         {LocaleId(u"pt"_s, u"PT"_s), LocaleId(u"zh"_s, u"CN"_s), LocaleId(u"de"_s, u"AT"_s),
          LocaleId(u"in"_s), LocaleId(u"kk"_s, u"KZ"_s)}) {
        EXPECT_TRUE(AppLocalizationsDelegate::isSupported(locale)) << locale.name().toStdString();
    }
    for (const LocaleId& locale :
         {LocaleId(u"nb"_s), LocaleId(u"he"_s), LocaleId(u"sr"_s, u"RS"_s)}) {
        EXPECT_FALSE(AppLocalizationsDelegate::isSupported(locale)) << locale.name().toStdString();
    }
}

// The delegate lists locales alphabetically by code, and the scope moves en to the front while
// leaving the others in order. Comparing joined strings checks content, order and count at once
// and shows the full list on a mismatch.
TEST(LocaleResolution, SupportedLocalesPutEnglishFirst) {
    QStringList catalogue, application;
    for (const LocaleId& l : AppLocalizationsDelegate::supportedLocales())
        catalogue.append(l.name());
    for (const LocaleId& l : LocalizationScope::supportedLocales()) application.append(l.name());
    EXPECT_EQ(catalogue.join(u' '),
              u"ar cs da de el en es et eu fr ga id it ja kk nl pl pt pt_BR ru sk sv ta tr zh "
              u"zh_HK zh_TW");
    EXPECT_EQ(application.join(u' '),
              u"en ar cs da de el es et eu fr ga id it ja kk nl pl pt pt_BR ru sk sv ta tr "
              u"zh zh_HK zh_TW");
}
