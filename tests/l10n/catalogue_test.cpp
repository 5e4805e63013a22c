/*
 * Compares the generated tables, message by message, with what CatalogueData works out from the
 * data files, then pins a choice of texts to wording written here. The sweeping tests go through
 * AppMessages by index and rely on index i meaning the same message there and in CatalogueData,
 * which the first test checks. The later tests mostly call single methods of a table. sentinels()
 * supplies argument values chosen so that a lost or twice expanded argument changes the text.
 */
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
// A country table derives from its language's table, so a method it doesn't override answers with
// the language's text. zh_HK must not pass through zh_TW, or it would pick up that table's
// wording.
static_assert(std::is_base_of_v<AppLocalizationsPt, AppLocalizationsPtBr>);
static_assert(std::is_base_of_v<AppLocalizationsZh, AppLocalizationsZhHk>);
static_assert(std::is_base_of_v<AppLocalizationsZh, AppLocalizationsZhTw>);
static_assert(!std::is_base_of_v<AppLocalizationsZhTw, AppLocalizationsZhHk>);
static_assert(std::is_base_of_v<AppLocalizations, AppLocalizationsJa>);

namespace {

QString key(const AppMessages::Message& m) {
    return QString::fromUtf16(m.key.data(), qsizetype(m.key.size()));
}

// The parse result is dereferenced at once, so `code` must be one that LocaleId::parse accepts.
const AppLocalizations& table(const QString& code) {
    return lookupAppLocalizations(*LocaleId::parse(code));
}

// Argument values that would go wrong if a join re-read its own output.
QStringList sentinels(const AppMessages::Message& m) {
    QStringList values;
    for (int i = 0; i < m.argumentCount; ++i) {
        // A text argument ends in its own index, "%1{x}{server}<arg0>" and then the same with
        // "<arg1>", so two text arguments that change places show up. Integer arguments get plain
        // digits.
        values.append(m.argumentTypes[std::size_t(i)] == AppMessages::ArgumentType::integer
                          ? u"1000"_s
                          : u"%1{x}{server}<arg"_s + QString::number(i) + u'>');
    }
    return values;
}

}  // namespace

TEST(Catalogue, MessagesMatchTheDataInOrder) {
    const CatalogueData& data = CatalogueData::instance();
    // The fixed numbers catch a message that is added or dropped on both sides, so they change
    // along with the catalogue. ASSERT stops the test here, before the loop would index
    // data.messages beyond a shorter list.
    ASSERT_EQ(AppMessages::count, 708);
    ASSERT_EQ(data.messages.size(), AppMessages::count);
    int withArguments = 0;
    for (int i = 0; i < AppMessages::count; ++i) {
        const AppMessages::Message& m = AppMessages::messages()[std::size_t(i)];
        EXPECT_EQ(key(m), data.messages[i].key);
        EXPECT_EQ(m.argumentCount, data.messages[i].argumentNames.size()) << key(m).toStdString();
        withArguments += m.argumentCount > 0;
    }
    EXPECT_EQ(withArguments, 41);
    // Compares just the number of tables. A table code other than "en" that the data lacks makes
    // CatalogueData::locale() throw in the next test.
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
        if (l10n.localeName() != code)
            failures.append(code + u": localeName "_s + l10n.localeName());
        // Addresses are compared, not contents: the lookup must hand out the very object that the
        // entry's instance() gives.
        if (&table(code) != &l10n) failures.append(code + u": lookup gives another table"_s);
        for (int i = 0; i < AppMessages::count; ++i) {
            const AppMessages::Message& m = AppMessages::messages()[std::size_t(i)];
            const CatalogueData::Message& message = data.messages[i];
            // A count message: every category of every rule, and a negative count.
            const qsizetype counted = message.argumentNames.indexOf(message.plural);
            // Without a plural argument one round is enough, and expected() ignores the 1000. In
            // the long list, 111 reaches the Arabic "many" by its last two digits, 1000000 the
            // form for whole millions, and 2147483648 is one above the largest signed 32-bit
            // integer, so a count cut to 32 bits would print another number.
            const QList<qint64> counts =
                counted < 0 ? QList<qint64>{1000}
                            : QList<qint64>{0,  1,  2,  3,   4,   5,   7,       11, 12,
                                            14, 21, 22, 100, 101, 111, 1000000, -1, 2147483648LL};
            for (const qint64 count : counts) {
                QStringList values = sentinels(m);
                // The same count goes in as digits here and as a number into expected(), so the
                // printed number and the chosen form belong together.
                if (counted >= 0) values[counted] = QString::number(count);
                const QString text = AppMessages::text(l10n, i, values);
                const QString expected = fillPlaceholders(data.expected(code, message, count),
                                                          message.argumentNames, values);
                if (text.isEmpty()) failures.append(code + u": "_s + key(m) + u" is empty"_s);
                if (text != expected)
                    failures.append(code + u": "_s + key(m) + u" is \""_s + text +
                                    u"\", expected \""_s + expected + u'"');
                for (qsizetype v = 0; v < values.size(); ++v) {
                    // A short count ("1") also shows inside the text sentinels ("%1").
                    if (v == counted && values.size() > 1) continue;
                    // Not appearing at all is allowed, as Arabic words 1 and 2 without digits; the
                    // comparison above already catches an argument that is lost.
                    if (text.count(values[v]) > 1)
                        failures.append(code + u": "_s + key(m) + u" repeats an argument"_s);
                }
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n"
                                    << failures.join(u'\n').toStdString();
}

TEST(Catalogue, CountryTablesInheritWhatTheyDoNotWord) {
    const CatalogueData& data = CatalogueData::instance();
    const QList<std::pair<QString, QString>> countries{
        {u"pt_BR"_s, u"pt"_s}, {u"zh_HK"_s, u"zh"_s}, {u"zh_TW"_s, u"zh"_s}};
    for (const auto& [country, language] : countries) {
        const CatalogueData::Locale& own = data.locale(country);
        for (int i = 0; i < AppMessages::count; ++i) {
            // Missing and empty texts both count as not worded; a message the country table words
            // itself is skipped.
            if (!own.texts.value(data.messages[i].key).isEmpty()) continue;
            // Integer arguments are 1000 on both sides, which is "other" in pt and pt_BR alike, so
            // their different rule for 0 plays no part here.
            const QStringList values = sentinels(AppMessages::messages()[std::size_t(i)]);
            EXPECT_EQ(AppMessages::text(table(country), i, values),
                      AppMessages::text(table(language), i, values))
                << country.toStdString() << " " << data.messages[i].key.toStdString();
        }
    }

    // These literals don't come from the data files, so a text changed there by mistake fails here
    // even though the tables agree with the data.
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
}

TEST(Catalogue, ArgumentsAreJoinedAsGiven) {
    const AppLocalizationsEn en;
    const AppLocalizationsJa ja;
    // In appCanNotConnectToHost("%2", "{server}") the first argument must stay "%2": a join that
    // scanned its own output again could put the host in its place. The {} cases pass an empty
    // string and expect the surrounding words unchanged, trailing space included.
    const QList<std::pair<QString, QString>> cases{
        {en.checkingForUpdatesPleaseWait(0), u"Checking for updates 0%"_s},
        {en.checkingForUpdatesPleaseWait(100), u"Checking for updates 100%"_s},
        {en.newEpisodesAvailableFor(1000), u"New episodes available for 1000 podcasts"_s},
        {en.newEpisodesAvailableFor(-3), u"New episodes available for -3 podcasts"_s},
        {en.checkForUpdatesConfirm(11),
         u"Are you sure you want to check for updates for 11 podcasts?"_s},
        {en.downloadFinished({}), u"Download finished: "_s},
        {en.downloadRemoved({}), u"Download removed: "_s},
        {en.downloadCancelled({}), u"Download cancelled: "_s},
        {en.insertedIntoQueue({}), u"Inserted to queue: "_s},
        {en.playerCouldNotOpenRemoteMedia({}),
         u"The player could not open or maintain to play remote media ''. Are you connected to the "
         u"internet? If yes, "
         u"this might be a server issue."_s},
        {en.appCanNotConnectToHost(u"Tavelune"_s, u"example.org"_s),
         u"Tavelune can not connect to example.org. Are you connected to the internet?"_s},
        {en.appCanNotConnectToHost(u"%2"_s, u"{server}"_s),
         u"%2 can not connect to {server}. Are you connected to the internet?"_s},
        {en.playbackWillStopIn(u"1:05:00"_s, u"13:30"_s),
         u"Playback will stop in: 1:05:00 (13:30)"_s},
        {en.playbackWillStopIn(u"{stopTime}"_s, u"%1"_s),
         u"Playback will stop in: {stopTime} (%1)"_s},
        {en.cleanedUpEpisodesOfUnsubscribedPodcast(
             u"\n1. https://a.example/feed\n2. https://b.example/feed"_s),
         u"Cleaned up episodes of unsubscribed podcast: \n1. https://a.example/feed\n2. https://b.example/feed"_s},
        {en.retryngInSeconds(5), u"Retrying in 5 seconds"_s},
        {en.errorDetails(u"404"_s), u"Error details: 404"_s},
        {en.downloadsOfLatestRelease(0), u"Downloaded 0 times outside of Snapstore and Flathub"_s},
        {en.findEpisodesTimeoutMessage(),
         u"Finding episodes takes longer than usual. Are you connected to the internet? If yes, "
         u"this might be a "
         u"server issue."_s},
        {ja.playAllEpisodes(u"5"_s), u"(5) をすべて再生"_s},
        {ja.checkingForUpdatesPleaseWait(7), u"アップデートの確認中 7 %"_s},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Catalogue, KeysThatAreKeywordsAndTextsWithQuirks) {
    const AppLocalizationsEn en;
    // `export` and `or` are reserved words in C++, so these two methods carry a trailing
    // underscore; the text has none.
    EXPECT_EQ(en.export_(), u"Export");
    EXPECT_EQ(en.or_(), u"or");
    EXPECT_EQ(en.license(), u"License");
    EXPECT_EQ(en.ok(), u"OK");
    EXPECT_EQ(en.clicks(), u"clicks");
    EXPECT_EQ(en.closeApp(), u"Close Application");
    EXPECT_TRUE(
        en.resetAllSettingsConfirm().startsWith(u"Do you really want to reset all settings"));
    EXPECT_EQ(en.playAll(), u"Play all");
    EXPECT_EQ(en.tVXXXPodcastIndexOnly(), u"TV");
    EXPECT_EQ(en.localPictureTypepublisherStudioLogotype(), u"Publisher/Studio logotype");
}

// Counts take the form of their language: "1 title", never "1 titles"; Arabic has six forms,
// Russian and Polish three, Brazilian Portuguese counts 0 as one.
TEST(Catalogue, CountsTakeThePluralFormOfTheirLanguage) {
    struct Case {
        const char* code;
        qint64 count;
        QString text;
    };
    // The Russian and Polish rows sit at the edges of the rules: Russian 21 takes the form of 1,
    // while 11 and 112, like Polish 12, are held back by their last two digits and take "many";
    // Polish 22 takes "few". Arabic 0, 1 and 2 have texts without a digit, and Kazakh uses the
    // same word for 1 and 5.
    const std::vector<Case> cases{
        {"en", 1, u"1 title"_s},
        {"en", 0, u"0 titles"_s},
        {"en", 2, u"2 titles"_s},
        {"ar", 0, u"لا مقاطع"_s},
        {"ar", 1, u"مقطع واحد"_s},
        {"ar", 2, u"مقطعان"_s},
        {"ar", 3, u"3 مقاطع"_s},
        {"ar", 11, u"11 مقطعًا"_s},
        {"ar", 100, u"100 مقطع"_s},
        {"ru", 1, u"1 трек"_s},
        {"ru", 3, u"3 трека"_s},
        {"ru", 11, u"11 треков"_s},
        {"ru", 21, u"21 трек"_s},
        {"ru", 112, u"112 треков"_s},
        {"pl", 22, u"22 tytuły"_s},
        {"pl", 12, u"12 tytułów"_s},
        {"pl", 1, u"1 tytuł"_s},
        {"cs", 4, u"4 skladby"_s},
        {"cs", 5, u"5 skladeb"_s},
        {"fr", 0, u"0 titre"_s},
        {"fr", 1000000, u"1000000 de titres"_s},
        {"ga", 7, u"7 dteideal"_s},
        {"ja", 1, u"1 曲"_s},
        {"kk", 1, u"1 трек"_s},
        {"kk", 5, u"5 трек"_s},
        {"de", 1, u"1 Titel"_s},
        {"eu", 1, u"abesti 1"_s},
        {"zh_TW", 3, u"3 首歌曲"_s},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the rows share one EXPECT.
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.count));
        EXPECT_EQ(table(QString::fromLatin1(c.code)).titleCount(c.count), c.text);
    }
    EXPECT_EQ(table(u"en"_s).clickCount(1), u"1 click");
    EXPECT_EQ(table(u"en"_s).retryngInSeconds(1), u"Retrying in 1 second");
    EXPECT_EQ(table(u"en"_s).checkForUpdatesConfirm(1),
              u"Are you sure you want to check for updates for 1 podcast?");
    EXPECT_EQ(table(u"en"_s).newEpisodesAvailableFor(1), u"New episodes available for 1 podcast");
    EXPECT_EQ(table(u"en"_s).downloadsOfLatestRelease(1),
              u"Downloaded 1 time outside of Snapstore and Flathub");
    // The two tables part at 0: pt takes the "other" form, "segundos", and pt_BR the "one" form,
    // "segundo".
    EXPECT_EQ(table(u"pt"_s).retryngInSeconds(0), u"Nova tentativa dentro de 0 segundos");
    EXPECT_EQ(table(u"pt_BR"_s).retryngInSeconds(0), u"Tentando de novo em 0 segundo");
    EXPECT_EQ(table(u"ru"_s).downloadsOfLatestRelease(2),
              u"Загружено 2 раза вне Snapstore и Flathub");
}

// Texts that a user read wrong: typos of the English text, names glued in the wrong order,
// internal names, a country table mixing its words with the language table's.
TEST(Catalogue, WordsAUserMet) {
    const CatalogueData& data = CatalogueData::instance();
    // This searches the English text of the data, not a table; for a count message that is its
    // "other" form. The space after "Chose" and "chose" keeps "chosen" from matching.
    for (const CatalogueData::Message& m : data.messages) {
        for (const QString& typo : {u"Chose "_s, u" chose "_s, u"successfull"_s, u"Retryng"_s,
                                    u"titles send"_s, u"to you library"_s})
            EXPECT_FALSE(m.english.contains(typo)) << m.key.toStdString();
    }
    // Japanese puts the name first and English puts it last, so its place has to come from each
    // table's own text.
    EXPECT_EQ(table(u"ja"_s).aboutApp(u"Tavelune"_s), u"Tavelune について");
    EXPECT_EQ(table(u"ja"_s).removeFromList(u"R&B"_s), u"R&B から削除");
    EXPECT_EQ(table(u"en"_s).removeFromList(u"R&B"_s), u"Remove from R&B");
    EXPECT_EQ(table(u"en"_s).iconSetAppleStyle(), u"Apple style");
    const AppLocalizations& tw = table(u"zh_TW"_s);
    // zh_TW inherits from zh, so a message it leaves unworded could bring in the zh word 搜索 where
    // zh_TW says 搜尋. Going through the whole catalogue covers inherited texts as well as its own.
    for (int i = 0; i < AppMessages::count; ++i) {
        const QString text =
            AppMessages::text(tw, i, sentinels(AppMessages::messages()[std::size_t(i)]));
        EXPECT_FALSE(text.contains(u"搜索"_s)) << i;
    }
    EXPECT_EQ(tw.metadata(), u"中繼資料");
    EXPECT_EQ(tw.fullScreen(), u"全螢幕");
}
