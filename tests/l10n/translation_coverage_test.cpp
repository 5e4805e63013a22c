/*
 * Guards the translation data against losing texts. Most checks read CatalogueData directly,
 * because the finished tables fill gaps with a fallback and would hide a missing row. One test
 * counts the wordings of each table against a lower bound, another pins chosen rows, and the last
 * checks how names are written, ending with a call through a finished table.
 */
#include "catalogue_data.h"

#include "l10n/app_localizations_delegate.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The code must be a valid locale name, since the result of parse() is dereferenced unchecked. A
// language without a table makes the lookup throw.
const AppLocalizations& localeTable(const QString& code) {
    return lookupAppLocalizations(*LocaleId::parse(code));
}

// These tables hold only what differs from their language table, so what counts as their own
// wording follows another rule.
bool isCountryTable(const QString& code) {
    return code == u"pt_BR" || code == u"zh_HK" || code == u"zh_TW";
}

// How many messages a table words itself, counted from its data: a language table's text
// counts when it differs from English, or when it names a region, a podcast genre or a picture
// type (names are often spelled alike: "Argentina", "Jazz"); a country table's every override.
int ownWordings(const CatalogueData& data, const CatalogueData::Locale& locale) {
    int count = 0;
    for (const CatalogueData::Message& message : data.messages) {
        // value() gives an empty string for an absent key, so missing and empty texts are both
        // skipped.
        const QString text = locale.texts.value(message.key);
        if (text.isEmpty()) continue;
        if (isCountryTable(locale.code) || text != message.english || !message.family.isEmpty())
            ++count;
    }
    return count;
}

}  // namespace

TEST(TranslationCoverage, EveryTableWordsAtLeastItsShare) {
    // Lower bounds, not exact counts: adding translations cannot fail the test, while losing them
    // below the bound does. For example, nl may have any number from 79 up. A deliberate removal
    // may need its bound lowered.
    const QList<std::pair<QString, int>> bounds{
        {u"ar"_s, 624}, {u"cs"_s, 385},   {u"da"_s, 363}, {u"de"_s, 425},    {u"el"_s, 381},
        {u"es"_s, 428}, {u"et"_s, 511},   {u"eu"_s, 427}, {u"fr"_s, 504},    {u"ga"_s, 611},
        {u"id"_s, 442}, {u"it"_s, 456},   {u"ja"_s, 588}, {u"nl"_s, 79},     {u"pl"_s, 255},
        {u"pt"_s, 481}, {u"pt_BR"_s, 66}, {u"ru"_s, 590}, {u"sk"_s, 535},    {u"sv"_s, 560},
        {u"ta"_s, 597}, {u"tr"_s, 586},   {u"zh"_s, 625}, {u"zh_HK"_s, 160}, {u"zh_TW"_s, 165},
    };
    const CatalogueData& data = CatalogueData::instance();
    for (const auto& [code, bound] : bounds) {
        EXPECT_GE(ownWordings(data, data.locale(code)), bound) << code.toStdString();
    }
    // kk words the messages added since the tables were first filled.
    EXPECT_GE(ownWordings(data, data.locale(u"kk"_s)), 3);
}

TEST(TranslationCoverage, QuotedRowsStandAsQuoted) {
    struct Row {
        QString code;
        QString key;
        QString text;
    };
    const QList<Row> rows{
        {u"pt"_s, u"showPositionDurationTitle"_s,
         u"Mostrar posição / duração no reprodutor inferior"_s},
        {u"pt_BR"_s, u"showPositionDurationTitle"_s,
         u"Mostrar posição/duração no player inferior"_s},
        {u"zh"_s, u"album"_s, u"专辑"_s},
        {u"zh_TW"_s, u"album"_s, u"專輯"_s},
        {u"fr"_s, u"automotiveXXXPodcastIndexOnly"_s, u"Automotive"_s},
        {u"sv"_s, u"regionMorocco"_s, u"Morocco"_s},
        {u"pl"_s, u"localPictureTypeComposer"_s, u"Kompozytor"_s},
        {u"ja"_s, u"about"_s, u"Tavelune について"_s},
    };
    const CatalogueData& data = CatalogueData::instance();
    // Compares the stored text, so a deleted row shows up as empty instead of being covered by a
    // fallback. Rows spelled as in English, such as "Automotive" in fr, are pinned like the
    // others.
    for (const Row& row : rows) {
        EXPECT_EQ(data.locale(row.code).texts.value(row.key), row.text)
            << row.code.toStdString() << " " << row.key.toStdString();
    }
}

// The product's and the theme's names: where each table names them and in which script.
TEST(TranslationCoverage, ProductAndThemeNames) {
    const CatalogueData& data = CatalogueData::instance();
    for (const CatalogueData::Locale& locale : data.locales) {
        if (locale.code == u"en") continue;
        const std::string code = locale.code.toStdString();
        const QString disclaimer = locale.texts.value(u"radioTagDisclaimerSubTitle"_s);
        // These four leave the disclaimer to the fallback, so it must be absent there. Every other
        // table has to word it and name the product, Tamil in its own script.
        if (locale.code == u"kk" || locale.code == u"nl" || locale.code == u"pl" ||
            locale.code == u"pt_BR") {
            EXPECT_TRUE(disclaimer.isEmpty()) << code;
        } else {
            EXPECT_TRUE(disclaimer.contains(locale.code == u"ta" ? u"டாவெலூன்"_s : u"Tavelune"_s))
                << code;
        }
        const QString about = locale.texts.value(u"about"_s);
        // Works both ways: ja must name the product in this text, and no other table may. A
        // missing text counts as not naming it, so it passes outside ja.
        EXPECT_EQ(about.contains(u"Tavelune"_s), locale.code == u"ja") << code;

        const QString themeTitle = locale.texts.value(u"useVerdelThemeTitle"_s);
        const QString themeDescription = locale.texts.value(u"useVerdelThemeDescription"_s);
        // From here on a missing text is allowed, because the fallback supplies it; a text that
        // exists must carry the name.
        if (!themeTitle.isEmpty()) {
            EXPECT_TRUE(themeTitle.contains(locale.code == u"ru" ? u"Вердель"_s : u"Verdel"_s))
                << code;
        }
        if (!themeDescription.isEmpty()) {
            EXPECT_TRUE(themeDescription.contains(locale.code == u"ta" ? u"வெர்டெல்"_s : u"Verdel"_s))
                << code;
        }
        const QString connect = locale.texts.value(u"appCanNotConnectToHost"_s);
        if (!connect.isEmpty()) {
            // The name arrives as an argument, so a translation has to keep the placeholder rather
            // than spell the name out.
            EXPECT_TRUE(connect.contains(u"{appName}"_s)) << code;
        }
        // Names of outside services and features stay as in English wherever a table has them at
        // all.
        for (const QString& key : {u"exposeToLastfmTitle"_s, u"exposeToListenBrainzTitle"_s,
                                   u"iTunes"_s, u"onlineLyricsSourceLrcLib"_s}) {
            const QString text = locale.texts.value(key);
            const auto english =
                std::find_if(data.messages.begin(), data.messages.end(),
                             [&key](const CatalogueData::Message& m) { return m.key == key; });
            // Stops before the iterator is dereferenced if the key has left the catalogue.
            ASSERT_NE(english, data.messages.end());
            if (!text.isEmpty()) {
                EXPECT_EQ(text, english->english) << code << " " << key.toStdString();
            }
        }
    }
    // Through the tables themselves: the argument becomes the product's name.
    EXPECT_TRUE(localeTable(u"de"_s)
                    .appCanNotConnectToHost(u"Tavelune"_s, u"x.test"_s)
                    .startsWith(u"Tavelune"_s));
}
