/*
 * Checks three groups of messages that are looked up by a value: regions by position, picture
 * types by code and podcast genres by name. The first test ties the member order in AppMessages to
 * that of the data; the others pin single texts and the ends of the ranges. The lookups differ on
 * an unknown value: a region position throws, a picture type code falls back to an existing name,
 * and a genre name gives no text.
 */
#include "catalogue_data.h"

#include "l10n/app_localizations_delegate.h"
#include "l10n/app_messages.h"
#include "l10n/picture_type_names.h"
#include "l10n/podcast_genre_names.h"
#include "l10n/region_names.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const AppLocalizations& table(const QString& code) {
    return lookupAppLocalizations(*LocaleId::parse(code));
}

// N is deduced from the argument, so families of different sizes share this helper.
template <std::size_t N>
QStringList keys(const std::array<AppMessages::FamilyMember, N>& members) {
    QStringList all;
    for (const AppMessages::FamilyMember& m : members)
        all.append(QString::fromUtf16(m.key.data(), qsizetype(m.key.size())));
    return all;
}

// Keeps the order of the catalogue file, since load() appends messages as they are listed there.
QStringList dataKeys(const QString& family) {
    QStringList all;
    for (const CatalogueData::Message& m : CatalogueData::instance().messages) {
        if (m.family == family) all.append(m.key);
    }
    return all;
}

}  // namespace

// List equality covers length and order, so a member that is missing or has moved fails.
TEST(Families, KeepTheOrderOfTheData) {
    EXPECT_EQ(keys(AppMessages::regionMembers()), dataKeys(u"region"_s));
    EXPECT_EQ(keys(AppMessages::pictureTypeMembers()), dataKeys(u"pictureType"_s));
    EXPECT_EQ(keys(AppMessages::podcastGenreMembers()), dataKeys(u"podcastGenre"_s));
}

TEST(Families, RegionByPosition) {
    const AppLocalizations& en = table(u"en"_s);
    // 0 and 249 are the first and last valid positions; -1 and 250 throw below. Names are compared
    // exactly as the table spells them, "Northkorea" included.
    const QList<std::pair<int, QString>> cases{
        {0, u"None"_s},
        {1, u"Afghanistan"_s},
        {49, u"Coco Islands"_s},
        {163, u"Northkorea"_s},
        {164, u"Northernmarianaislands"_s},
        {194, u"Saudiarabia"_s},
        {207, u"Southen Korea"_s},
        {216, u"Switerland"_s},
        {193, u"São Tomé and Príncipe"_s},
        {222, u"Timor-Leste"_s},
        {245, u"Wallis And Futuna"_s},
        {249, u"Zimbabwe"_s},
    };
    for (const auto& [position, name] : cases)
        EXPECT_EQ(RegionNames::localize(en, position), name) << position;
    EXPECT_EQ(RegionNames::localize(table(u"de"_s), 0), u"Keine");
    EXPECT_EQ(RegionNames::localize(table(u"pt_BR"_s), 105), u"Irã");
    EXPECT_THROW(RegionNames::localize(en, -1), std::out_of_range);
    EXPECT_THROW(RegionNames::localize(en, 250), std::out_of_range);
}

TEST(Families, PictureTypeByCode) {
    const AppLocalizations& en = table(u"en"_s);
    // Codes above 20 give the same name as 20, and -1 gives that of 0, so no code here throws.
    const QList<std::pair<int, QString>> cases{
        {0, u"Other"_s},
        {1, u"Icon 32x32"_s},
        {3, u"Cover front"_s},
        {9, u"Conductor"_s},
        {18, u"Illustration"_s},
        {19, u"Band/Artist logotype"_s},
        {20, u"Publisher/Studio logotype"_s},
        {21, u"Publisher/Studio logotype"_s},
        {255, u"Publisher/Studio logotype"_s},
        {-1, u"Other"_s},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(PictureTypeNames::localize(en, code), name) << code;
    EXPECT_EQ(PictureTypeNames::localize(table(u"pl"_s), 11), u"Kompozytor");
}

TEST(Families, PodcastGenreByName) {
    const AppLocalizations& en = table(u"en"_s);
    EXPECT_EQ(PodcastGenreNames::name(0), u"astronomy");
    EXPECT_EQ(PodcastGenreNames::name(PodcastGenreNames::count - 1), u"wrestling");
    EXPECT_EQ(PodcastGenreNames::localize(en, 0), u"Astronomy");
    EXPECT_THROW(PodcastGenreNames::name(PodcastGenreNames::count), std::out_of_range);

    const QList<std::pair<QString, QString>> cases{
        {u"tV"_s, u"TV"_s},
        {u"standUp"_s, u"StandUp"_s},
        {u"howTo"_s, u"How To"_s},
        {u"videoGames"_s, u"Video Games"_s},
        {u"languageXXXPodcastIndexOnly"_s, u""_s},
        {u"afterShows"_s, u""_s},
        {u"all"_s, u""_s},
        {u"arts"_s, u""_s},
    };
    for (const auto& [name, label] : cases) {
        // value_or() turns a missing value into an empty string, so a name without a label passes
        // whether localize() gives nothing or an empty text.
        EXPECT_EQ(PodcastGenreNames::localize(en, name).value_or(QString()), label)
            << name.toStdString();
    }
    // Compared without value_or(), so a missing value fails here.
    EXPECT_EQ(PodcastGenreNames::localize(table(u"fr"_s), u"astronomy"), u"Astronomie");
    EXPECT_EQ(PodcastGenreNames::localize(table(u"fr"_s), u"automotive"), u"Automotive");
}
