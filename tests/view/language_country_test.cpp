/*
 * Checks the language and country tables, the option lists made from them and the two pickers that
 * show those lists. The tables are compared with code lists written out by hand, the option
 * functions with expected orders, and the pickers are driven by key presses and clicks on their
 * shared field and pop-up. Favourites come in as codes and change the order of the options. Texts
 * are compared in English, which the fixture selects.
 */
#include "common/data/directory_country.h"
#include "common/data/languages.h"
#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/auto_complete/auto_complete_option_delegate.h"
#include "common/view/country_x.h"
#include "common/view/pickers/country_auto_complete.h"
#include "common/view/pickers/language_auto_complete.h"
#include "l10n/app_localizations.h"
#include "l10n/app_messages.h"
#include "l10n/localization_scope.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

QStringList languageNames(const QList<SimpleLanguage>& languages) {
    QStringList names;
    for (const auto& l : languages) names << l.name;
    return names;
}

// With no favourites the helper returns the plain table order, without the "none" value.
QList<DirectoryCountry> everyCountryButNone() {
    return CountryAutoComplete::favoritesFirst({});
}

// Holds the English texts and a way to click into the pop-up.
class LanguageCountryTest : public ::testing::Test {
protected:
    // Presses at the middle of a row's title, or of its star.
    static void pressRow(AutoCompleteField* field, int row, bool star) {
        QListView* view = field->popupView();
        // The row must be laid out and in view for this rectangle to be usable, so callers let the
        // pop-up settle first.
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // An unchecked cast: it relies on the field's view using this delegate.
        const auto* delegate = static_cast<AutoCompleteOptionDelegate*>(view->itemDelegate());
        const QPoint at =
            star ? delegate->starRect(rect).center() : QPoint(rect.left() + 30, rect.center().y());
        // The click goes to the viewport because visualRect() gives viewport coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // Declared before the reference below, so that English is already selected when the texts are
    // fetched.
    LocalizationScope l10nScope{QStringList{u"en"_s}};
    const AppLocalizations& en = AppLocalizations::of();
};

TEST_F(LanguageCountryTest, TheLanguageTableHoldsTheListedRows) {
    // The codes in table order, written out apart from the table itself.
    const QString codes = QStringLiteral(
        u"ab aa af ak sq am ar an hy as av ae ay az bm ba eu be bn bh bi bs br bg my ca km ch ce "
        u"ny yue "
        u"zh-CN cu cv kw co cr hr cs da dv nl dz en eo et ee fo fj fi fr ff gd gl lg ka de el gn "
        u"gu ht ha "
        u"he hz hi ho hu is io ig id ia ie iu ik ga it ja jv kl kn kr ks kk ki rw ky kv kg ko kj "
        u"ku lo la "
        u"lv li ln lt lu lb mk mg ms ml mt gv mi mr mh mn na nv nd nr ng ne se no nn oc oj or om "
        u"os pi pa "
        u"fa pl pt ps qu ro rm rn ru sm sg sa sc sr sn ii sd si sk sl so st es su sw ss sv tl ty "
        u"tg ta tt "
        u"te th bo ti to ts tn tr tk tw ug uk ur uz ve vi vo wa cy fy wo xh yi yo za zu");
    const QList<SimpleLanguage>& all = Languages::defaultLanguages();
    ASSERT_EQ(all.size(), 184);
    QStringList got;
    for (const auto& l : all) got << l.code;
    EXPECT_EQ(got.join(u' '), codes);
    // As a set the codes still number 184, so none occurs twice.
    EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), 184);
    // Alphabetical by name, except that Cantonese stands right before Chinese.
    QStringList names = languageNames(all);
    const qsizetype cantonese = names.indexOf(u"Cantonese"_s);
    EXPECT_EQ(names.at(cantonese - 1), u"Chewa (Nyanja)");
    EXPECT_EQ(names.at(cantonese + 1), u"Chinese");
    // Taken out before the sort check, as its place breaks the alphabetical order on purpose.
    names.removeAt(cantonese);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }));

    EXPECT_EQ(Languages::volapuk(), (SimpleLanguage{u"vo"_s, u"Volapük"_s}));
    EXPECT_EQ(Languages::chinese().code, u"zh-CN");
    EXPECT_EQ(Languages::cantonese().code, u"yue");
    EXPECT_EQ(Languages::ndebeleNorth().name, u"Ndebele, North");
    EXPECT_EQ(Languages::tongaTongaIslands().name, u"Tonga (Tonga Islands)");
    EXPECT_EQ(Languages::zulu(), all.last());
    // Norwegian is listed under "no" and "nn".
    EXPECT_FALSE(got.contains(u"nb"_s));

    // Equal by name and code; hashed by the code alone.
    const SimpleLanguage renamed{u"de"_s, u"Deutsch"_s};
    EXPECT_NE(renamed, Languages::german());
    EXPECT_EQ(qHash(renamed), qHash(Languages::german()));
    // Three insertions leave two entries: the repeated one is dropped, while the renamed one
    // shares its hash but is not equal.
    std::unordered_set<SimpleLanguage> set{Languages::german(), renamed, Languages::german()};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(LanguageCountryTest, TheCountryTableHoldsTheListedValuesWithTheirMessages) {
    const QString codes = QStringLiteral(
        u"af ax al dz as ad ao ai aq ag ar am aw au at az bs bh bd bb by be bz bj bm bt bo bq ba "
        u"bw bv br "
        u"io vg bn bg bf bi cv kh cm ca ky cf td cl cn cx cc co km cg cd ck cr ci hr cu cw cy cz "
        u"dk dj dm "
        u"do ec eg sv gq er ee et fk fo fj fi fr gf pf tf ga gm ge de gh gi gr gl gd gp gu gt gg "
        u"gn gw gy "
        u"ht hm hn hk hu is in id ir iq ie im il it jm jp je jo kz ke ki kw kg la lv lb ls lr ly "
        u"li lt lu "
        u"mo mk mg mw my mv ml mt mh mq mr mu yt mx fm md mc mn me ms ma mz mm na nr np nl nc nz "
        u"ni ne ng "
        u"nu nf kp mp no om pk pw ps pa pg py pe ph pn pl pt pr qa re ro ru rw bl sh kn lc mf pm "
        u"vc ws sm "
        u"st sa sn rs sc sl sg sx sk si sb so za gs kr ss es lk sd sr sj sz se ch sy tw tj tz th "
        u"tl tg tk "
        u"to tt tn tr tm tc tv ug ua ae gb us um uy vi uz vu va ve vn wf eh ye zm zw");
    const auto& all = DirectoryCountries::all();
    // "None" and 249 countries.
    ASSERT_EQ(all.size(), 250u);
    EXPECT_EQ(all.front(), DirectoryCountry::none);
    EXPECT_TRUE(DirectoryCountries::code(DirectoryCountry::none).isEmpty());
    QStringList got;
    // Starts at 1 because "none" stands first and has an empty code, which would put a stray blank
    // at the front of the joined text.
    for (std::size_t i = 1; i < all.size(); ++i) got << DirectoryCountries::code(all[i]);
    EXPECT_EQ(got.join(u' '), codes);

    // Every value has its catalogue message, found by the key made from the value's name.
    const auto& members = AppMessages::regionMembers();
    for (DirectoryCountry c : all) {
        // Indexed by the enum value, so the message table has to keep the order of the enum. at()
        // throws if it is too short.
        const auto& member = members.at(std::size_t(c));
        // Two independent ways to the same message: the key made from the value's name and the key
        // stored in the table.
        EXPECT_EQ(CountryX::messageKey(c),
                  QString::fromUtf16(member.key.data(), qsizetype(member.key.size())))
            << DirectoryCountries::name(c).toStdString();
        EXPECT_EQ(CountryX::localize(c, en), (en.*member.member)());
    }
    // A key is "region" and the value's name with a capital first letter and the rest in lower
    // case, so bosniaAndHerzegovina becomes regionBosniaandherzegovina. Unusual spellings carry
    // over as well; changing one on one side alone would break the match.
    const std::pair<DirectoryCountry, const char16_t*> keys[] = {
        {DirectoryCountry::none, u"regionNone"},
        {DirectoryCountry::bosniaAndHerzegovina, u"regionBosniaandherzegovina"},
        {DirectoryCountry::angolia, u"regionAngolia"},
        {DirectoryCountry::vietNam, u"regionVietnam"},
        {DirectoryCountry::britishIndianOceanTerrirory, u"regionBritishindianoceanterrirory"},
        {DirectoryCountry::unitedStatesMinorOutlyingIslands,
         u"regionUnitedstatesminoroutlyingislands"},
    };
    for (const auto& [country, key] : keys)
        EXPECT_EQ(CountryX::messageKey(country), QString::fromUtf16(key));
    EXPECT_EQ(CountryX::localize(DirectoryCountry::none, en), u"None");
    EXPECT_EQ(CountryX::localize(DirectoryCountry::germany, en), u"Germany");
    // Upper case is accepted although the table holds "gb".
    EXPECT_EQ(DirectoryCountries::fromCode(u"GB"_s), DirectoryCountry::unitedKingdom);
    // "None" has an empty code, yet an empty code does not lead back to it.
    EXPECT_FALSE(DirectoryCountries::fromCode(QString()).has_value());
    EXPECT_FALSE(DirectoryCountries::fromCode(u"zz"_s).has_value());
}

TEST_F(LanguageCountryTest, FlagsAndLabels) {
    EXPECT_EQ(CountryX::flag(DirectoryCountry::none), QString());
    // A flag is two regional indicator symbols, counted from U+1F1E6 for A: D is 3 further on,
    // U+1F1E9, and E is 4, U+1F1EA.
    const char32_t germany[] = {0x1F1E9, 0x1F1EA};
    EXPECT_EQ(CountryX::flag(DirectoryCountry::germany), QString::fromUcs4(germany, 2));
    EXPECT_EQ(CountryX::flagOfCode(u"de"_s), CountryX::flagOfCode(u"DE"_s));
    // A code that is not two letters long has no flag.
    EXPECT_EQ(CountryX::flagOfCode(u"deu"_s), QString());
    EXPECT_EQ(CountryX::label(DirectoryCountry::germany, en),
              QString::fromUcs4(germany, 2) + u" Germany"_s);
    // No country: the two empty parts around one blank.
    EXPECT_EQ(CountryAutoComplete::fieldText(std::nullopt, en), u" ");
}

TEST_F(LanguageCountryTest, LanguageOptionsPutFavouritesFirstAndMatchNamesOnly) {
    const QList<SimpleLanguage> all = LanguageAutoComplete::options(QString(), {});
    EXPECT_EQ(all, Languages::defaultLanguages());

    // The unknown code "xx" is ignored and adds no row, so the size stays at 184. French comes
    // before German as in the table, whatever the order of the set.
    const QList<SimpleLanguage> favs =
        LanguageAutoComplete::options(QString(), {u"de"_s, u"fr"_s, u"xx"_s});
    ASSERT_EQ(favs.size(), 184);
    EXPECT_EQ(favs.at(0), Languages::french());
    EXPECT_EQ(favs.at(1), Languages::german());
    // A favourite is moved to the front, not copied there.
    EXPECT_FALSE(favs.mid(2).contains(Languages::german()));

    // The typed text may stand anywhere in the name and in either case, so "NOR" finds "Ndebele,
    // North". Favourites lead among the matches, and both groups keep the table order.
    const struct {
        QString typed;
        QSet<QString> favorites;
        QStringList expected;
    } cases[] = {
        {u"NOR"_s,
         {},
         {u"Ndebele, North"_s, u"Northern Sami"_s, u"Norwegian"_s, u"Norwegian Nynorsk"_s}},
        {u"NOR"_s,
         {u"nn"_s, u"no"_s},
         {u"Norwegian"_s, u"Norwegian Nynorsk"_s, u"Ndebele, North"_s, u"Northern Sami"_s}},
        // The code is not matched: German does not come up for "de".
        {u"de"_s, {u"de"_s}, {u"Ndebele, North"_s, u"Ndebele, South"_s}},
        // A chosen name left in the field matches itself and every name that contains it.
        {u"Norwegian"_s, {}, {u"Norwegian"_s, u"Norwegian Nynorsk"_s}},
        // The text is not trimmed.
        {u" french"_s, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageNames(LanguageAutoComplete::options(c.typed, c.favorites)), c.expected)
            << c.typed.toStdString();
    }
}

TEST_F(LanguageCountryTest, CountryOptionsMatchLocalizedAndValueNamesInTheCallersOrder) {
    const QList<DirectoryCountry> list = everyCountryButNone();
    ASSERT_EQ(list.size(), 249);
    EXPECT_FALSE(list.contains(DirectoryCountry::none));
    // After the two favourites the list goes on with the first country of the table.
    const QList<DirectoryCountry> favs = CountryAutoComplete::favoritesFirst({u"fr"_s, u"de"_s});
    EXPECT_EQ(favs.mid(0, 3),
              (QList<DirectoryCountry>{DirectoryCountry::france, DirectoryCountry::germany,
                                       DirectoryCountry::afghanistan}));

    EXPECT_EQ(CountryAutoComplete::options(u"germ"_s, list, en),
              QList<DirectoryCountry>{DirectoryCountry::germany});
    // The localized names have a blank between the words, so this text can match just the names of
    // the values.
    EXPECT_EQ(CountryAutoComplete::options(u"unitedstates"_s, list, en),
              (QList<DirectoryCountry>{DirectoryCountry::unitedStates,
                                       DirectoryCountry::unitedStatesMinorOutlyingIslands}));
    // An empty text filters nothing out and keeps the order it was given.
    EXPECT_EQ(CountryAutoComplete::options(QString(), favs, en), favs);
    // A chosen label begins with the flag and matches nothing.
    EXPECT_TRUE(
        CountryAutoComplete::options(CountryX::label(DirectoryCountry::germany, en), list, en)
            .isEmpty());
}

// Walks one picker through typing, moving the highlight, choosing, pressing stars and taking a
// value from outside. The steps build on each other, so a row number depends on the text typed
// before it.
TEST_F(LanguageCountryTest, LanguagePickerChoosesByKeysAndTogglesStars) {
    QList<SimpleLanguage> chosen, added, removed;
    LanguageAutoComplete::Params params;
    params.onSelected = [&](const SimpleLanguage& l) { chosen << l; };
    params.favoriteLanguageCodes = {u"no"_s};
    params.addFavorite = [&](const SimpleLanguage& l) { added << l; };
    params.removeFavorite = [&](const SimpleLanguage& l) { removed << l; };
    LanguageAutoComplete picker(params);
    picker.show();
    AutoCompleteField* field = picker.field();
    // Watches the model for the rest of the test and reports broken model signals as warnings
    // while the lists change.
    QAbstractItemModelTester tester(field->popupView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(field->lineEdit()->text(), QString());
    EXPECT_EQ(field->lineEdit()->placeholderText(), u"Search: Language");
    EXPECT_EQ(picker.height(), 36);

    QTest::keyClicks(field->lineEdit(), u"NOR"_s);
    settle();
    // The pop-up must be open before its size and rows are read.
    ASSERT_TRUE(field->isPopupVisible());
    EXPECT_EQ(languageNames(picker.shownLanguages()),
              (QStringList{u"Norwegian"_s, u"Ndebele, North"_s, u"Northern Sami"_s,
                           u"Norwegian Nynorsk"_s}));
    // Four rows in a height of 200, or 50 for a row.
    EXPECT_EQ(field->popupSize(), QSize(335, 200));
    // The pop-up shows the name with just its first letter as a capital; the field later takes the
    // name as the table has it.
    EXPECT_EQ(field->popupView()->model()->index(1, 0).data().toString(), u"Ndebele, north");

    // While open, the pop-up holds the keyboard: its keys still edit the field and move the
    // highlight.
    QTest::keyClicks(field->popup(), u"w"_s);
    QTest::keyClick(field->popup(), Qt::Key_Down);
    EXPECT_EQ(field->lineEdit()->text(), u"NORw");
    EXPECT_EQ(languageNames(picker.shownLanguages()),
              (QStringList{u"Norwegian"_s, u"Norwegian Nynorsk"_s}));
    // Typing left the highlight on the first row, so one Down leads to the second.
    EXPECT_EQ(field->highlightedRow(), 1);
    QTest::keyClick(field->popup(), Qt::Key_Escape);
    EXPECT_FALSE(field->isPopupVisible());
    // The text is "NOR" again: editing reopens the pop-up that Escape closed, with the four rows
    // from before.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(field->isPopupVisible());
    // Gives the following key presses a known starting row.
    field->setHighlightedRow(0);

    // Down twice and up once from the first row; Enter takes the highlighted row.
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    QTest::keyClick(field->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(field->highlightedRow(), 1);
    QTest::keyClick(field->lineEdit(), Qt::Key_Up);
    QTest::keyClick(field->lineEdit(), Qt::Key_Up);
    // From row 1, Up leads to 0 and the next Up to the last of the four rows, Norwegian Nynorsk.
    EXPECT_EQ(field->highlightedRow(), 3);  // wraps round
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(chosen, QList<SimpleLanguage>{Languages::norwegianNynorsk()});
    EXPECT_EQ(field->lineEdit()->text(), u"Norwegian Nynorsk");
    EXPECT_FALSE(field->isPopupVisible());

    // The star of a favourite removes it, of another adds it; neither chooses the row.
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), u"nor"_s);
    settle();
    pressRow(field, 0, true);
    // Row 2 is still Northern Sami, so the first press neither closed the pop-up nor reordered its
    // rows, although the callback has reported a favourite as removed.
    pressRow(field, 2, true);
    EXPECT_EQ(removed, QList<SimpleLanguage>{Languages::norwegian()});
    EXPECT_EQ(added, QList<SimpleLanguage>{Languages::northernSami()});
    EXPECT_EQ(chosen.size(), 1);
    // Away from the star the same row click chooses the language and fills the field.
    pressRow(field, 1, false);
    EXPECT_EQ(chosen.last(), Languages::ndebeleNorth());
    EXPECT_EQ(field->lineEdit()->text(), u"Ndebele, North");

    // A new value resets the text; the same name keeps what was typed.
    picker.setValue(Languages::german());
    EXPECT_EQ(field->lineEdit()->text(), u"German");
    field->lineEdit()->setText(u"Ge"_s);
    // Passing the value it already has must not overwrite what the user is typing.
    picker.setValue(Languages::german());
    EXPECT_EQ(field->lineEdit()->text(), u"Ge");
}

// Checks the country picker's starting text, the size of its pop-up for few and for many options,
// and the scrolling to the highlighted row.
TEST_F(LanguageCountryTest, CountryPickerStartsBlankSelectedAndSizesItsPopup) {
    QList<DirectoryCountry> chosen;
    CountryAutoComplete::Params params;
    params.onSelected = [&](DirectoryCountry c) { chosen << c; };
    params.countries = everyCountryButNone();
    params.field.width = 250;
    params.field.height = 40;
    CountryAutoComplete picker(params);
    picker.show();
    AutoCompleteField* field = picker.field();
    EXPECT_EQ(field->lineEdit()->text(), u" ");
    // The blank is selected so that the first key replaces it. Otherwise the search text would
    // begin with a blank, and the text is matched as typed.
    EXPECT_TRUE(field->lineEdit()->hasSelectedText());
    EXPECT_EQ(field->lineEdit()->placeholderText(), u"Search: Country");
    EXPECT_EQ(picker.size(), QSize(250, 40));

    QTest::keyClicks(field->lineEdit(), u"germ"_s);
    settle();
    EXPECT_EQ(field->lineEdit()->text(), u"germ");  // the blank was selected and replaced
    // The width follows the field's 250, and one option needs a height of 50.
    EXPECT_EQ(field->popupSize(), QSize(250, 50));
    EXPECT_EQ(field->popupView()->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              u"Germany");
    // No arrow key was pressed, so Enter takes the first row, which is highlighted from the start.
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(chosen, QList<DirectoryCountry>{DirectoryCountry::germany});
    EXPECT_EQ(field->lineEdit()->text(), CountryX::label(DirectoryCountry::germany, en));

    // Twelve options fill 400 and scroll; the highlighted row is brought to the middle.
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), u"sa"_s);
    settle();
    // At least twelve rows are needed, both to pass the height limit and so that row 10 below
    // exists with something after it.
    ASSERT_GE(field->options().size(), 12);
    EXPECT_EQ(field->popupSize(), QSize(250, 400));
    // Ten steps down from the first row end on row 10.
    for (int i = 0; i < 10; ++i) QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    settle();
    const QRect row = field->popupView()->visualRect(field->popupView()->model()->index(10, 0));
    // The tolerance is about half a row of 50, since scrolling may not centre a row exactly.
    EXPECT_NEAR(row.center().y(), field->popupView()->viewport()->height() / 2, 26);

    picker.setValue(DirectoryCountry::france);
    EXPECT_EQ(field->lineEdit()->text(), CountryX::label(DirectoryCountry::france, en));
    // The new label is selected as well, so typing starts a fresh search here too.
    EXPECT_TRUE(field->lineEdit()->hasSelectedText());
}

}  // namespace
