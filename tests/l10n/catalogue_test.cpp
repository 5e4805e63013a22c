#include "catalogue_data.h"

#include "l10n/app_localizations_delegate.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "l10n/app_localizations_pt_br.h"
#include "l10n/app_localizations_zh_hk.h"
#include "l10n/app_localizations_zh_tw.h"
#include "l10n/app_messages.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Qt::StringLiterals;

static_assert(std::is_abstract_v<AppLocalizations>);
static_assert(std::is_base_of_v<AppLocalizationsPt, AppLocalizationsPtBr>);
static_assert(std::is_base_of_v<AppLocalizationsZh, AppLocalizationsZhHk>);
static_assert(std::is_base_of_v<AppLocalizationsZh, AppLocalizationsZhTw>);
static_assert(!std::is_base_of_v<AppLocalizationsZhTw, AppLocalizationsZhHk>);
static_assert(std::is_base_of_v<AppLocalizations, AppLocalizationsJa>);

namespace {

QString key(const AppMessages::Message& m) { return QString::fromUtf16(m.key.data(), qsizetype(m.key.size())); }

const AppLocalizations& table(const QString& code) { return lookupAppLocalizations(*LocaleId::parse(code)); }

// Argument values that would go wrong if a join re-read its own output.
QStringList sentinels(const AppMessages::Message& m) {
    QStringList values;
    for (int i = 0; i < m.argumentCount; ++i) {
        values.append(m.argumentTypes[std::size_t(i)] == AppMessages::ArgumentType::integer
                          ? u"1000"_s
                          : u"%1{x}{server}<arg"_s + QString::number(i) + u'>');
    }
    return values;
}

} // namespace

TEST(Catalogue, MessagesMatchTheDataInOrder) {
    const CatalogueData& data = CatalogueData::instance();
    ASSERT_EQ(AppMessages::count, 666);
    ASSERT_EQ(data.messages.size(), AppMessages::count);
    int withArguments = 0;
    for (int i = 0; i < AppMessages::count; ++i) {
        const AppMessages::Message& m = AppMessages::messages()[std::size_t(i)];
        EXPECT_EQ(key(m), data.messages[i].key);
        EXPECT_EQ(m.argumentCount, data.messages[i].argumentNames.size()) << key(m).toStdString();
        withArguments += m.argumentCount > 0;
    }
    EXPECT_EQ(withArguments, 24);
    ASSERT_EQ(int(AppMessages::tables().size()), data.locales.size());
}

// Every table answers every message with a non-empty text, the one its data gives (or the
// fall-back), every argument joined as given; this also covers English against the data.
TEST(Catalogue, EveryTableAnswersEveryMessageAsItsDataSays) {
    const CatalogueData& data = CatalogueData::instance();
    QStringList failures;
    for (const AppMessages::Table& entry : AppMessages::tables()) {
        const AppLocalizations& l10n = entry.instance();
        const QString code = QString::fromUtf16(entry.code.data(), qsizetype(entry.code.size()));
        if (l10n.localeName() != code) failures.append(code + u": localeName "_s + l10n.localeName());
        if (&table(code) != &l10n) failures.append(code + u": lookup gives another table"_s);
        for (int i = 0; i < AppMessages::count; ++i) {
            const AppMessages::Message& m = AppMessages::messages()[std::size_t(i)];
            const QStringList values = sentinels(m);
            const QString text = AppMessages::text(l10n, i, values);
            const QString expected =
                fillPlaceholders(data.expected(code, data.messages[i]), data.messages[i].argumentNames, values);
            if (text.isEmpty()) failures.append(code + u": "_s + key(m) + u" is empty"_s);
            if (text != expected) failures.append(code + u": "_s + key(m) + u" is \""_s + text + u"\", expected \""_s + expected + u'"');
            for (const QString& value : values) {
                if (text.count(value) > 1) failures.append(code + u": "_s + key(m) + u" repeats an argument"_s);
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n" << failures.join(u'\n').toStdString();
}

TEST(Catalogue, CountryTablesInheritWhatTheyDoNotWord) {
    const CatalogueData& data = CatalogueData::instance();
    const QList<std::pair<QString, QString>> countries{{u"pt_BR"_s, u"pt"_s}, {u"zh_HK"_s, u"zh"_s}, {u"zh_TW"_s, u"zh"_s}};
    for (const auto& [country, language] : countries) {
        const CatalogueData::Locale& own = data.locale(country);
        for (int i = 0; i < AppMessages::count; ++i) {
            if (!own.texts.value(data.messages[i].key).isEmpty()) continue;
            const QStringList values = sentinels(AppMessages::messages()[std::size_t(i)]);
            EXPECT_EQ(AppMessages::text(table(country), i, values), AppMessages::text(table(language), i, values))
                << country.toStdString() << " " << data.messages[i].key.toStdString();
        }
    }

    const AppLocalizations& pt = table(u"pt"_s);
    const AppLocalizations& ptBr = table(u"pt_BR"_s);
    EXPECT_EQ(pt.showPositionDurationTitle(), u"Mostrar posição / duração no reprodutor inferior");
    EXPECT_EQ(ptBr.showPositionDurationTitle(), u"Mostrar posição/duração no player inferior");
    EXPECT_EQ(pt.regionIran(), u"Irão");
    EXPECT_EQ(ptBr.regionIran(), u"Irã");
    EXPECT_EQ(ptBr.regionCaymanislands(), u"Ilhas Cayman");
    EXPECT_EQ(ptBr.pause(), u"Pause");  // pt's own text, inherited
    EXPECT_EQ(table(u"zh"_s).album(), u"专辑");
    EXPECT_EQ(table(u"zh_TW"_s).album(), u"專輯");
    EXPECT_EQ(table(u"zh_TW"_s).search(), u"搜尋");
    EXPECT_EQ(table(u"zh_HK"_s).search(), u"搜索");  // from zh, not from zh_TW
    // A table without a wording of its own shows English, never an empty text.
    EXPECT_EQ(table(u"kk"_s).retry(), u"Retry");
    EXPECT_EQ(table(u"nl"_s).radioTagDisclaimerSubTitle(), table(u"en"_s).radioTagDisclaimerSubTitle());
}

TEST(Catalogue, ArgumentsAreJoinedAsGiven) {
    const AppLocalizationsEn en;
    const AppLocalizationsJa ja;
    const QList<std::pair<QString, QString>> cases{
        {en.checkingForUpdatesPleaseWait(0), u"Checking for updates 0%"_s},
        {en.checkingForUpdatesPleaseWait(100), u"Checking for updates 100%"_s},
        {en.newEpisodesAvailableFor(1000), u"New episodes available for 1000 podcasts"_s},
        {en.newEpisodesAvailableFor(-3), u"New episodes available for -3 podcasts"_s},
        {en.checkForUpdatesConfirm(u"11"_s), u"Are you sure you want to check for updates for 11 podcasts?"_s},
        {en.downloadFinished({}), u"Download finished: "_s},
        {en.downloadRemoved({}), u"Download removed: "_s},
        {en.downloadCancelled({}), u"Download cancelled: "_s},
        {en.insertedIntoQueue({}), u"Inserted to queue: "_s},
        {en.playerCouldNotOpenRemoteMedia({}),
         u"The player could not open or maintain to play remote media ''. Are you connected to the internet? If yes, "
         u"this might be a server issue."_s},
        {en.appCanNotConnectToHost(u"Tavelune"_s, u"example.org"_s),
         u"Tavelune can not connect to example.org. Are you connected to the internet?"_s},
        {en.appCanNotConnectToHost(u"%2"_s, u"{server}"_s),
         u"%2 can not connect to {server}. Are you connected to the internet?"_s},
        {en.playbackWillStopIn(u"1:05:00"_s, u"13:30"_s), u"Playback will stop in: 1:05:00 (13:30)"_s},
        {en.playbackWillStopIn(u"{stopTime}"_s, u"%1"_s), u"Playback will stop in: {stopTime} (%1)"_s},
        {en.cleanedUpEpisodesOfUnsubscribedPodcast(u"\n1. https://a.example/feed\n2. https://b.example/feed"_s),
         u"Cleaned up episodes of unsubscribed podcast: \n1. https://a.example/feed\n2. https://b.example/feed"_s},
        {en.retryngInSeconds(u"5"_s), u"Retryng in 5 seconds"_s},
        {en.errorDetails(u"404"_s), u"Error details: 404"_s},
        {en.downloadsOfLatestRelease(u"0"_s), u"Downloaded 0 times outside of snapstore and flathub"_s},
        {en.findEpisodesTimeoutMessage(),
         u"Finding episodes takes longer than usual. Are you connected to the internet? If yes, this might be a "
         u"server issue."_s},
        {ja.playAllEpisodes(u"5"_s), u"(5) をすべて再生"_s},
        {ja.checkingForUpdatesPleaseWait(7), u"アップデートの確認中 7 %"_s},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Catalogue, KeysThatAreKeywordsAndTextsWithQuirks) {
    const AppLocalizationsEn en;
    EXPECT_EQ(en.export_(), u"Export");
    EXPECT_EQ(en.or_(), u"or");
    EXPECT_EQ(en.license(), u"License");
    EXPECT_EQ(en.ok(), u"OK");
    EXPECT_EQ(en.clicks(), u"clicks");
    EXPECT_EQ(en.closeApp(), u"Close Application");
    EXPECT_TRUE(en.resetAllSettingsConfirm().contains(u"albums?  The app"));
    EXPECT_EQ(en.playAll(), u"Play all");
    EXPECT_EQ(en.tVXXXPodcastIndexOnly(), u"TV");
    EXPECT_EQ(en.localPictureTypepublisherStudioLogotype(), u"Publisher/Studio logotype");
}
