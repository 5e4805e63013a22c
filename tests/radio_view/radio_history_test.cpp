// The hearing history lists and tiles, the ignored titles, the copy button, the tag bar and
// the tag field.
#include "radio_view/radio_view_fixture.h"

#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/tap_able_text.h"
#include "player/manager/blocked_icy_titles_manager.h"
#include "player/manager/mpv_metadata_history_manager.h"
#include "radio/view/blocked_heariny_history_list.h"
#include "radio/view/radio_history_list.h"
#include "radio/view/radio_history_tile.h"
#include "radio/view/radio_page_copy_history_button.h"
#include "radio/view/radio_page_tag_bar.h"
#include "radio/view/sliver_radio_history_list.h"
#include "radio/view/tag_auto_complete.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>

namespace {

// Station and title are the fields the views below display; the title is also the key under which
// hear() files the entry.
MpvMetaData historyEntry(const QString& station, const QString& title) {
    return MpvMetaData(u"128"_s, {}, station, {}, {}, {}, {}, title);
}

class RadioHistoryTest : public RadioViewTest {
protected:
    // Read from the test's scope, the one the widgets are built with, so an entry added here
    // reaches the lists already on show.
    MpvMetadataHistoryManager& history() { return scope->read(mpvMetadataHistoryManagerProvider); }
    void hear(const QString& station, const QString& title) {
        history().add(title, historyEntry(station, title));
    }
};

// The list is shown while the history is still empty, so the first entry has to arrive as a change
// to a live model and replace the message.
TEST_F(RadioHistoryTest, OneEntryGivesOneTileAndNoneTheMessage) {
    auto* list = show(new RadioHistoryList(*scope));
    EXPECT_TRUE(list->showsEmptyMessage());
    EXPECT_EQ(list->emptyMessageText(), u"You did not listen to radio in this app session yet"_s);
    // Attached before the entry is added, so the insertion itself is checked for model
    // consistency; a violation is logged as a warning and does not abort the run.
    QAbstractItemModelTester tester(list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    hear(u"Jazz FM"_s, u"Miles - So What"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->showsEmptyMessage());
    EXPECT_EQ(list->titles(), QStringList{u"Miles - So What"_s});
    EXPECT_EQ(list->model()->rowCount(), 1);
    const auto content = list->contentAt(0);
    EXPECT_EQ(RadioHistoryTile::subTitleText(content), u"Jazz FM"_s);
    EXPECT_EQ(content.variant, RadioHistoryTile::Variant::simple);
    // A title of 5,000 characters takes at most ten lines.
    RadioHistoryTile::Content longTitle = content;
    // At a width of 400 this text would wrap to far more than ten lines. The bound below leaves
    // room for one line beyond the ten, the subtitle line and 16 pixels.
    longTitle.title = QString(5000, u'x');
    const int lines = QFontMetrics(RadioHistoryTile::titleFont()).lineSpacing();
    EXPECT_LE(RadioHistoryTile::heightFor(longTitle, 400),
              11 * lines + QFontMetrics(RadioHistoryTile::subTitleFont()).lineSpacing() + 16);
    // A tap on the title copies it.
    list->tapAt(RadioHistoryTile::titleRect(list->tileRect(0), content).center());
    ASSERT_EQ(BuildContextX::toasts(list).size(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Miles - So What"_s);
}

// A station matches when either name contains the other: for "Jazz FM" both "Jazz" and "Jazz FM
// Berlin" pass, while "Rock" does not. Entries run from oldest to newest, and the titles come out
// reversed.
TEST_F(RadioHistoryTest, TheStationFilterMatchesBothWaysNewestFirst) {
    const MpvMetadataHistory entries{
        {u"one"_s, historyEntry(u"Jazz"_s, u"one"_s)},
        {u"two"_s, historyEntry(u"Jazz FM Berlin"_s, u"two"_s)},
        {u"three"_s, historyEntry(u"Rock"_s, u"three"_s)},
        {u"four"_s, historyEntry(u"Jazz FM"_s, u"four"_s)},
    };
    EXPECT_EQ(RadioHistoryListView::titlesFor(entries, u"Jazz FM"_s),
              (QStringList{u"four"_s, u"two"_s, u"one"_s}));
    // Without a station the filter lets everything through, still newest first.
    EXPECT_EQ(RadioHistoryListView::titlesFor(entries, std::nullopt),
              (QStringList{u"four"_s, u"three"_s, u"two"_s, u"one"_s}));
    EXPECT_EQ(RadioHistoryListView::titlesFor(entries, u"Pop"_s), QStringList());

    // The same entries now go through the manager, so the widget has to agree with the static
    // filter checked above.
    for (const auto& [title, metadata] : entries) history().add(title, metadata);
    auto* list = show(new SliverRadioHistoryList(*scope, u"Jazz FM"_s, false));
    EXPECT_EQ(list->titles(), (QStringList{u"four"_s, u"two"_s, u"one"_s}));
    EXPECT_EQ(list->contentAt(0).variant, RadioHistoryTile::Variant::regular);
}

// The last constructor argument decides whether a tap on the station name navigates. The same tap
// is made on a list with it off, then on one with it on.
TEST_F(RadioHistoryTest, AStationNameOpensTheFirstStationFoundOnlyWhenNavigating) {
    hear(u"Jazz FM"_s, u"So What"_s);
    search->nameResults = {radioAudio(u"jazz-uuid"_s, u"jazz"_s)};
    auto* still = show(new SliverRadioHistoryList(*scope, std::nullopt, false));
    auto content = still->contentAt(0);
    still->tapAt(RadioHistoryTile::subTitleRect(still->tileRect(0), content).center());
    QCoreApplication::processEvents();
    // This also keeps the call log empty, so the exact list compared at the end belongs to the
    // second tap alone.
    EXPECT_TRUE(search->calls.isEmpty());

    auto* list = show(new SliverRadioHistoryList(*scope, std::nullopt, true));
    content = list->contentAt(0);
    list->tapAt(RadioHistoryTile::subTitleRect(list->tileRect(0), content).center());
    // The page opens after the name search has delivered its result, so the test waits for it
    // instead of checking right after the tap.
    ASSERT_TRUE(waitUntil([&] { return detailPage() == u"jazz-uuid"_s; }));
    // The order matters: audio type, search type and query are set before the search by name runs.
    EXPECT_EQ(search->calls,
              (QStringList{u"setAudioType(radio)"_s, u"setSearchType(radioName)"_s,
                           u"setSearchQuery(Jazz FM)"_s, u"radioNameSearch(Jazz FM)"_s}));
}

TEST_F(RadioHistoryTest, IgnoringATitleMovesItToTheIgnoredListUntilRemovedThere) {
    hear(u"Jazz FM"_s, u"Jingle of the day"_s);
    hear(u"Jazz FM"_s, u"So What"_s);
    auto* list = show(new SliverRadioHistoryList(*scope, std::nullopt, true));
    auto* blocked = show(new BlockedHearinyHistoryList(*scope));
    // Taken as a baseline because the ignored list need not start empty; the end of the test
    // compares with this count, not with zero.
    const int before = int(blocked->titles().size());

    RadioHistoryTile::choose(*scope, RadioHistoryTileOption::ignoreTitle, u"Jingle of the day"_s,
                             list);
    // Both lists must follow the one choice: the title appears among the ignored ones and leaves
    // the history, where "So What" remains.
    ASSERT_TRUE(waitUntil([&] {
        return blocked->titles().contains(u"Jingle of the day"_s) &&
               list->titles() == QStringList{u"So What"_s};
    }));
    // A newly ignored title is appended to the stored list, which is why the removal below picks
    // the last row.
    EXPECT_EQ(settings.service->getStringList(u"blockedIcyTitles"_s)->last(),
              u"Jingle of the day"_s);

    blocked->removeAt(int(blocked->titles().size()) - 1);
    ASSERT_TRUE(waitUntil([&] { return int(blocked->titles().size()) == before; }));
    // Removal must reach the manager as well as the list, or the title would go on being blocked.
    EXPECT_FALSE(scope->read(blockedIcyTitlesManagerProvider).blockingWord(u"Jingle of the day"_s));
}

TEST_F(RadioHistoryTest, TheCopyButtonCopiesTheStationsTitlesNewestFirst) {
    hear(u"Jazz FM"_s, u"first"_s);
    hear(u"Rock"_s, u"other"_s);
    // The markup in this title must come out as plain characters, neither rendered nor stripped.
    hear(u"Jazz FM"_s, u"<b>second</b>"_s);
    // The station's title serves as the filter, so the entry heard on "Rock" is left out.
    auto* button = show(new RadioPageCopyHistoryButton(
        *scope,
        Audio(AudioData{.audioType = AudioType::radio, .title = u"Jazz FM"_s, .uuid = u"j"_s})));
    EXPECT_EQ(button->toolTip(), u"Copy to clipboard"_s);
    // A line break follows each title, the last one included.
    EXPECT_EQ(button->historyText(), u"<b>second</b>\nfirst\n"_s);
    button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"<b>second</b>\nfirst\n"_s);
}

// Covers three limits of the tag bar: the length of a shown tag, the number of tags shown without
// collapsing, and the optional cap on tags.
TEST_F(RadioHistoryTest, TheTagBarShortensLongTagsAndHidesManyBehindTheDisclaimer) {
    const QString longTag = u"progressive-psychedelic"_s + u"xx"_s;  // 25 characters
    ASSERT_EQ(longTag.size(), 25);
    // Texts over 20 characters become their first 19 plus the ellipsis, 20 in total; a tag of
    // exactly 20 stays whole.
    EXPECT_EQ(RadioPageTagBar::shortTag(longTag), longTag.left(19) + u"…"_s);
    EXPECT_EQ(RadioPageTagBar::shortTag(u"exactly-twenty-chars"_s), u"exactly-twenty-chars"_s);

    const auto station = [](const QStringList& tags) {
        return Audio(
            AudioData{.audioType = AudioType::radio, .uuid = u"s"_s, .radioTags = tags.join(u',')});
    };
    auto* bar = show(new RadioPageTagBar(*scope, station({longTag, u"jazz"_s})));
    EXPECT_EQ(bar->shownTexts(), (QStringList{longTag.left(19) + u"…"_s, u" · "_s, u"jazz"_s}));
    // A tap on the shortened text searches by the whole tag.
    const auto texts = bar->findChildren<TapAbleText*>();
    // The bar shows three texts but has two tappable ones: the separator is not a link.
    ASSERT_EQ(texts.size(), 2);
    QTest::mouseClick(texts.at(0), Qt::LeftButton, {}, texts.at(0)->rect().center());
    // The search gets the full 25 characters, not the shortened text; searching by the latter
    // would look for a tag that does not exist.
    EXPECT_EQ(search->calls, (QStringList{u"setAudioType(radio)"_s, u"setSearchType(radioTag)"_s,
                                          u"setTag(%1,1)"_s.arg(longTag), u"search(clear)"_s}));
    EXPECT_EQ(pageIds->writes.value(pageIds->writes.size() - 1), u"searchPageId"_s);

    QStringList tags;
    for (int i = 0; i < 300; ++i) tags << u"t%1"_s.arg(i);
    // Twenty tags is the largest number tried that stays open; one more makes the bar collapsible,
    // and it starts collapsed.
    auto* twenty = show(new RadioPageTagBar(*scope, station(tags.mid(0, 20))));
    EXPECT_FALSE(twenty->isCollapsible());
    EXPECT_TRUE(twenty->isExpanded());
    auto* many = show(new RadioPageTagBar(*scope, station(tags.mid(0, 21))));
    EXPECT_TRUE(many->isCollapsible());
    EXPECT_FALSE(many->isExpanded());
    EXPECT_EQ(
        many->disclaimer()->toolTip(),
        u"Sometimes stations send tags that do not match music genres. Tavelune is not responsible for the content!"_s);
    many->setExpanded(true);
    EXPECT_TRUE(many->isExpanded());
    auto* all = show(new RadioPageTagBar(*scope, station(tags)));
    // The bar keeps the full number of tags, however few it displays.
    EXPECT_EQ(all->tags().size(), 300);

    // A limit of 2 keeps the first two tags and drops the rest, with no separator left at the end.
    auto* limited = show(new RadioPageTagBar(*scope, station({u"a"_s, u"b"_s, u"c"_s}), 2));
    EXPECT_EQ(limited->shownTexts(), (QStringList{u"a"_s, u" · "_s, u"b"_s}));
    auto* none = show(new RadioPageTagBar(*scope, station({})));
    EXPECT_TRUE(none->shownTexts().isEmpty());
}

// Matching ignores case on both sides, so "ROCK" finds "Rockabilly" too, and the hits keep the
// order of the given list. An empty text offers the whole list.
TEST_F(RadioHistoryTest, TheTagFieldOffersTagsContainingTheTextAnyCase) {
    const QList<RadioTagRecord> tags{
        {u"rock"_s, 10}, {u"pop"_s, 5}, {u"hardrock"_s, 3}, {u"Rockabilly"_s, 1}};
    EXPECT_EQ(TagAutoComplete::options(u"ROCK"_s, tags),
              (QList<RadioTagRecord>{{u"rock"_s, 10}, {u"hardrock"_s, 3}, {u"Rockabilly"_s, 1}}));
    EXPECT_EQ(TagAutoComplete::options(QString(), tags), tags);

    QList<RadioTagRecord> chosen, starred;
    TagAutoComplete::Params params;
    params.tags = tags;
    params.favoriteTags = {u"pop"_s};
    params.value = RadioTagRecord{u"pop"_s, 5};
    params.onSelected = [&](const RadioTagRecord& tag) { chosen << tag; };
    params.addFavorite = [&](const RadioTagRecord& tag) { starred << tag; };
    auto* field = show(new TagAutoComplete(params));
    AutoCompleteField* auto_ = field->field();
    EXPECT_EQ(auto_->lineEdit()->text(), u"pop"_s);
    EXPECT_EQ(auto_->lineEdit()->placeholderText(), u"Search: Tags"_s);
    // The field starts with the preselected "pop"; selecting it makes the typed text replace it
    // instead of adding to it.
    auto_->lineEdit()->selectAll();
    QTest::keyClicks(auto_->lineEdit(), u"ROCK"_s);
    QCoreApplication::processEvents();
    ASSERT_EQ(field->shownTags().size(), 3);
    EXPECT_EQ(auto_->popupSize(), QSize(335, 150));
    // Indexes count the filtered options, not the full list: 1 is "hardrock" here, whereas in the
    // full list it would be "pop". The star goes first because choosing an option rewrites the
    // text.
    Q_EMIT auto_->starPressed(1);
    Q_EMIT auto_->optionChosen(0);
    EXPECT_EQ(starred, (QList<RadioTagRecord>{{u"hardrock"_s, 3}}));
    EXPECT_EQ(chosen, (QList<RadioTagRecord>{{u"rock"_s, 10}}));
    EXPECT_EQ(auto_->lineEdit()->text(), u"rock"_s);

    QList<RadioTagRecord> twelve;
    for (int i = 0; i < 12; ++i) twelve << RadioTagRecord{u"tag%1"_s.arg(i), 1};
    // Replaces the tags of a live field; typing again then filters the new list, and "tag" matches
    // all twelve.
    field->setTags(twelve);
    auto_->lineEdit()->selectAll();
    QTest::keyClicks(auto_->lineEdit(), u"tag"_s);
    QCoreApplication::processEvents();
    // Three rows made 150 pixels, or 50 a row. Twelve would need 600, so the height stops at 400.
    EXPECT_EQ(auto_->popupSize(), QSize(335, 400));
}

}  // namespace
