// The radio collection page, its grids and the station page, over the directory on loopback
// servers and the recording search.
#include "radio_view/radio_view_fixture.h"

#include "common/navigation/shell_pages.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/frame/header_bar.h"
#include "player/manager/play_pause_manager.h"
#include "radio/manager/radio_collection_view_manager.h"
#include "radio/manager/radio_fav_tag_manager.h"
#include "radio/manager/radio_manager.h"
#include "radio/view/blocked_heariny_history_list.h"
#include "radio/view/favorite_radio_tags_grid.h"
#include "radio/view/open_radio_search_button.h"
#include "radio/view/radio_lib_page.h"
#include "radio/view/radio_lib_page_control_panel.h"
#include "radio/view/radio_page.h"
#include "radio/view/radio_pages.h"
#include "radio/view/sliver_radio_history_list.h"
#include "radio/view/starred_stations_grid.h"
#include "radio/view/station_card.h"
#include "radio/view/station_error_page.h"
#include "radio/view/station_page.h"
#include "radio/view/station_page_icon.h"
#include "radio/view/station_title.h"
#include "settings/manager/settings_scroll_index.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>

namespace {

// Adds nothing to RadioViewTest and only gives the suite its name. GoogleTest builds a new fixture
// for each test, so stars, tags and recorded calls do not carry over from one test to the next.
class RadioPagesTest : public RadioViewTest {};

TEST_F(RadioPagesTest, WithoutStarredStationsDiscoverOpensANameSearch) {
    auto* grid = show(new StarredStationsGrid(*scope));
    // The stars load asynchronously. The next line asserts at once instead of waiting, so the
    // manager has to hold data before the grid can be asked whether it is empty.
    ASSERT_TRUE(
        waitUntil([&] { return scope->read(radioStarStationManagerProvider).state().isData(); }));
    ASSERT_TRUE(grid->showsEmptyMessage());
    auto* label = grid->emptyMessage()->findChild<QLabel*>();
    EXPECT_EQ(label->text(), u"You haven't starred any stations yet."_s);
    auto* discover = grid->findChild<OpenRadioSearchButton*>();
    ASSERT_TRUE(discover);
    EXPECT_EQ(discover->text(), u"Discover"_s);
    QTest::mouseClick(discover, Qt::LeftButton);
    // The whole call list is compared, so an extra call or another order fails too. A query call
    // is not among them, and "clear" stands for a run started afresh.
    EXPECT_EQ(search->calls, (QStringList{u"setAudioType(radio)"_s, u"setSearchType(radioName)"_s,
                                          u"search(clear)"_s}));
    // Only the last stored page id matters here. value() gives an empty string for index -1, so a
    // run without any write fails the comparison instead of reading out of bounds.
    EXPECT_EQ(pageIds->writes.value(pageIds->writes.size() - 1), u"searchPageId"_s);
}

TEST_F(RadioPagesTest, TwoStarredStationsGiveTwoCardsAndThePlayingOneShowsPause) {
    // The directory answers with an empty list, so the captions awaited below cannot come from a
    // directory reply.
    answer({});
    const Audio a = radioAudio(u"a"_s, u"rock"_s), b = radioAudio(u"b"_s, u"jazz"_s);
    star(a);
    star(b);
    auto* page = show(new StarredStationsGrid(*scope));
    ASSERT_FALSE(page->showsEmptyMessage());
    StationCardGridView* grid = page->grid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->uuids(), (QStringList{u"a"_s, u"b"_s}));
    // The cards fill in after the grid exists. Waiting on the face of one card and the caption of
    // the other makes sure that both have loaded before the plain expectations follow.
    ASSERT_TRUE(waitUntil([&] {
        return grid->cardFor(0)->face() == StationCard::Face::station &&
               grid->cardFor(1)->caption() == u"Station b"_s;
    }));
    EXPECT_EQ(grid->cardFor(0)->caption(), u"Station a"_s);
    // The width may shrink to fit the columns and has only an upper limit, while the height is the
    // same for any window.
    EXPECT_LE(grid->gridSize().width(), StationCardGridView::maxCellWidth);
    EXPECT_EQ(grid->gridSize().height(), StationCardGridView::cellHeight);

    // The engine is a fake, so starting the queue is not enough to show a playing state: the test
    // emits playingChanged itself. After the second signal the card loses its pause sign but stays
    // selected, because the station is still the current one.
    awaitSync(player.service->play({a}, u"a"_s));
    Q_EMIT engine->playingChanged(true);
    ASSERT_TRUE(waitUntil([&] { return grid->showsPause(0); }));
    EXPECT_FALSE(grid->showsPause(1));
    Q_EMIT engine->playingChanged(false);
    ASSERT_TRUE(waitUntil([&] { return !grid->showsPause(0); }));
    EXPECT_TRUE(grid->isSelected(0));

    // A tap beside the play button opens the station's side-panel entry.
    grid->clickAt(StationCard::captionRect(grid->cellRect(1)).center());
    // The station's uuid serves as its page id, so the tap on the second cell must store "b".
    EXPECT_EQ(pageIds->writes.value(pageIds->writes.size() - 1), u"b"_s);
}

TEST_F(RadioPagesTest, AStationPageGoesThroughItsStates) {
    // Loading, then a station.
    host(0).setFallback([](const LoopbackRequest&) {
        auto response = LoopbackResponse::json(radioStations(
            {radioStation(u"s1"_s, u"pop,<b>bold</b>"_s,
                          {{u"codec"_s, u"MP3"_s}, {u"name"_s, u"<i>Radio</i> One"_s}})}));
        // The delay holds the reply back while show() processes events. Without it the loading
        // body could already be gone when the next expectation reads it.
        response.delay = 200ms;
        return response;
    });
    auto* page = show(new StationPage(*scope, u"s1"_s));
    EXPECT_EQ(page->body(), StationPage::Body::loading);
    // As long as no station has arrived, the title is the general word.
    EXPECT_EQ(page->titleText(), u"Station"_s);
    ASSERT_TRUE(waitUntil([&] { return page->body() == StationPage::Body::station; }));
    // A name that looks like markup stays text.
    EXPECT_EQ(page->titleText(), u"<i>Radio</i> One"_s);
    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    // A QLabel guesses the format by default and would render this name in italics. Each label
    // that carries the raw tag must therefore be set to plain text; labels with other text are
    // passed over.
    for (QLabel* label : labels) {
        if (label->text().contains(u"<i>"_s)) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(waitUntil([&] { return page->findChild<SliverRadioHistoryList*>() != nullptr; }));

    // Not known to the directory.
    answer({});
    // The first page stays in the same window. The lookups below start from `unknown`, so they
    // cannot find a label of the earlier page.
    auto* unknown = show(new StationPage(*scope, u"gone"_s));
    ASSERT_TRUE(waitUntil([&] { return unknown->body() == StationPage::Body::notFound; }));
    EXPECT_EQ(
        unknown->findChild<QLabel*>(u"stationNotFound"_s)->text(),
        u"This station does not exist or it has been removed from the radiobrowser server."_s);
    EXPECT_EQ(unknown->titleText(), u"Station"_s);
}

TEST_F(RadioPagesTest, OfflineTheStationPageCountsDownToItsRetry) {
    offline();
    auto* page = show(new StationPage(*scope, u"s1"_s));
    ASSERT_TRUE(waitUntil([&] { return page->body() == StationPage::Body::error; }));
    auto* error = page->findChild<StationErrorPage*>();
    ASSERT_TRUE(error);
    // The countdown starts at 5 and is still there when the text is read, because its seconds pass
    // only when the test advances the clock. The button stays disabled meanwhile.
    ASSERT_TRUE(waitUntil([&] { return error->body()->retryButton()->text().contains(u"5"_s); }));
    EXPECT_FALSE(error->body()->retryButton()->isEnabled());
    // Back online, the countdown's end connects again and looks the station up.
    answerResolver({u"de1.directory.test"_s});
    answer({radioStation(u"s1"_s)});
    settle();
    // A working directory alone does not bring the station back: with the clock standing still the
    // page has to remain on its error.
    EXPECT_EQ(page->body(), StationPage::Body::error);
    // Moves one second at a time and lets pending work run after each step, so that every tick is
    // handled before the next. Eight steps leave room beyond the five counted, and the loop stops
    // as soon as the station shows.
    for (int i = 0; i < 8 && page->body() != StationPage::Body::station; ++i) {
        clock.advance(1s);
        settle();
    }
    // Connecting and looking up go over real sockets, which the manual clock does not speed up,
    // hence the long limit in real time.
    ASSERT_TRUE(waitUntil([&] { return page->body() == StationPage::Body::station; }, 20s));
}

TEST_F(RadioPagesTest, TheSubTitleLineNamesTheCodecOnlyWhenThereIsOne) {
    struct Case {
        std::optional<qint64> bitRate;
        std::optional<QString> codec;
        QString line;
    };
    // An empty codec counts like a missing one: 128 with "" gives "Station · 128 kbps" without a
    // trailing dot. A missing bit rate drops just the number, so the unit and both spaces around
    // the gap stay.
    const QList<Case> cases{
        {128, u"MP3"_s, u"Station · 128 kbps · MP3"_s},
        {128, std::nullopt, u"Station · 128 kbps"_s},
        {128, u""_s, u"Station · 128 kbps"_s},
        {std::nullopt, u"AAC"_s, u"Station ·  kbps · AAC"_s},
    };
    for (const Case& c : cases) {
        const Audio station(AudioData{
            .audioType = AudioType::radio, .uuid = u"x"_s, .codec = c.codec, .bitRate = c.bitRate});
        EXPECT_EQ(StationPage::subTitleLine(station), c.line);
    }
    // Without a station the given fall-back is the title; a station that has no name is titled by
    // its uuid, here "u1".
    EXPECT_EQ(StationPage::stationTitle(std::nullopt, u"Station"_s), u"Station"_s);
    EXPECT_EQ(StationPage::stationTitle(Audio(AudioData{.uuid = u"u1"_s}), u"Station"_s), u"u1"_s);
}

TEST_F(RadioPagesTest, SearchButtonsPrepareARadioNameSearch) {
    // The station page's button starts over even when the search is on radio already.
    search->type = AudioType::radio;
    // The type was written straight to the field, which records nothing, so the list holds just
    // the calls that openSearch() makes.
    StationPage::openSearch(*scope);
    // The empty brackets mean that an empty text was passed as the query; a missing one would be
    // recorded as "null".
    const QStringList fresh{u"setAudioType(radio)"_s, u"setSearchType(radioName)"_s,
                            u"setSearchQuery()"_s, u"search(clear)"_s};
    EXPECT_EQ(search->calls, fresh);
    // The radio page's keeps a radio search as it stands, and replaces any other.
    search->calls.clear();
    // The recorder's type is still radio from the call before, which is the case where this button
    // must leave the search alone.
    RadioPage::openSearch(*scope);
    EXPECT_TRUE(search->calls.isEmpty());
    // With any type but radio the same four calls are due as from the station page.
    search->type = AudioType::podcast;
    RadioPage::openSearch(*scope);
    EXPECT_EQ(search->calls, fresh);
    EXPECT_EQ(pageIds->writes.value(pageIds->writes.size() - 1), u"searchPageId"_s);
}

TEST_F(RadioPagesTest, AFavouriteTagSearchesRadioByTheTagInLowerCase) {
    search->type = AudioType::podcast;
    awaitSync(scope->read(radioFavTagManagerProvider).toggleFavRadioTag(u"Jazz"_s));
    auto* tags = show(new FavoriteRadioTagsGrid(*scope));
    ASSERT_TRUE(waitUntil([&] { return tags->grid() != nullptr; }));
    EXPECT_EQ(tags->grid()->tags(), QStringList{u"Jazz"_s});
    // Item views take mouse events on their viewport, and cellRect() is used in the viewport's
    // coordinates, so the click goes there and not to the grid itself.
    QTest::mouseClick(tags->grid()->viewport(), Qt::LeftButton, {},
                      tags->grid()->cellRect(0).center());
    // The grid shows the tag as it was stored, "Jazz", but the search gets "jazz" with a station
    // count of 1.
    EXPECT_EQ(search->calls, (QStringList{u"setAudioType(radio)"_s, u"setSearchType(radioTag)"_s,
                                          u"setTag(jazz,1)"_s, u"search(clear)"_s}));
    EXPECT_EQ(pageIds->writes.value(pageIds->writes.size() - 1), u"searchPageId"_s);

    // Without tags: the message and a tag search.
    awaitSync(scope->read(radioFavTagManagerProvider).toggleFavRadioTag(u"Jazz"_s));
    // Toggling the same tag a second time has removed it, and the grid must follow that change
    // while it is on screen.
    ASSERT_TRUE(waitUntil([&] { return tags->showsEmptyMessage(); }));
    search->calls.clear();
    QTest::mouseClick(tags->findChild<OpenRadioSearchButton*>(), Qt::LeftButton);
    // No setTag call appears, since there is no tag to hand over; the search is only switched to
    // tags.
    EXPECT_EQ(search->calls, (QStringList{u"setAudioType(radio)"_s, u"setSearchType(radioTag)"_s,
                                          u"search(clear)"_s}));
}

TEST_F(RadioPagesTest, TheChipsChooseTheViewAndTheSettingsButtonOpensTheRadioSection) {
    auto* page = show(new RadioPage(*scope));
    RadioLibPage* lib = page->libPage();
    EXPECT_EQ(qobject_cast<QLabel*>(page->headerBar()->findChild<QLabel*>(u"pageTitle"_s))->text(),
              u"Radio Collection"_s);
    EXPECT_TRUE(qobject_cast<StarredStationsGrid*>(lib->content()));
    // The chips' words sit in child labels, so they are read from there; a chip without a label
    // would be left out and make the list too short.
    const auto chipTexts = [&] {
        QStringList texts;
        for (QAbstractButton* chip : lib->controlPanel()->chips())
            if (auto* label = chip->findChild<QLabel*>()) texts << label->text();
        return texts;
    };
    EXPECT_EQ(chipTexts(),
              (QStringList{u"Stations"_s, u"Tags"_s, u"Hearing history"_s, u"Ignored titles"_s}));
    // Takes the chip's position to be the number of its view, so the order of the chips and of the
    // enum must stay the same. A failed wait leaves only this lambda, and the test goes on with
    // the next check.
    const auto choose = [&](int chip) {
        lib->controlPanel()->chips().at(chip)->click();
        ASSERT_TRUE(waitUntil([&] { return int(lib->shownView()) == chip; }));
    };
    // The page opens on view 0, so going to 2, 3 and 1 makes each click a real change of content.
    choose(2);
    EXPECT_TRUE(qobject_cast<SliverRadioHistoryList*>(lib->content()));
    choose(3);
    EXPECT_TRUE(qobject_cast<BlockedHearinyHistoryList*>(lib->content()));
    choose(1);
    EXPECT_TRUE(qobject_cast<FavoriteRadioTagsGrid*>(lib->content()));

    lib->settingsButton()->click();
    // The index tells the settings page where to scroll, and the stored page id shows that the
    // page was opened as well.
    EXPECT_EQ(scope->read(settingsScrollIndexProvider).state(), 3);
    EXPECT_EQ(pageIds->writes.value(pageIds->writes.size() - 1), u"settings"_s);
}

TEST_F(RadioPagesTest, TheSidePanelShowsStarredStationsByNameAndStar) {
    answer({});
    star(radioAudio(u"a"_s, u"rock"_s));
    ShellPages pages;
    RadioPages::registerWith(pages);
    EXPECT_TRUE(pages.hasFixedPage(u"radio"_s));
    ASSERT_TRUE(pages.stations.source.isSet());
    auto* icon = qobject_cast<StationPageIcon*>(pages.stations.icon(u"a"_s, true));
    ASSERT_TRUE(icon);
    show(icon);
    // show() resizes the icon to the whole window, so this size proves that the icon holds on to
    // its own.
    EXPECT_EQ(icon->size(), QSize(38, 38));
    // Without a picture: the star fall-back.
    ASSERT_TRUE(waitUntil(
        [&] { return scope->read(stationImageManagerProvider(u"a"_s)).state().isData(); }));
    // The image lookup has finished by now, so the missing address is its final answer and not a
    // state on the way.
    EXPECT_FALSE(icon->imageUrl());
    EXPECT_FALSE(icon->networkImage());
    auto* title = qobject_cast<StationTitle*>(pages.stations.title(u"a"_s));
    show(title);
    ASSERT_TRUE(waitUntil([&] { return title->fullText() == u"Station a"_s; }));
    EXPECT_TRUE(qobject_cast<StationPage*>(pages.stations.page(u"a"_s)));
}

TEST_F(RadioPagesTest, StationTitleTexts) {
    using V = AsyncValue<std::optional<QString>>;
    // Loading and a finished lookup without a name look alike to the user; only an error falls
    // back to the general word.
    EXPECT_EQ(StationTitle::textFor(V::loading()), u"..."_s);
    EXPECT_EQ(StationTitle::textFor(V::data(std::nullopt)), u"..."_s);
    EXPECT_EQ(StationTitle::textFor(V::data(u"Jazz FM"_s)), u"Jazz FM"_s);
    EXPECT_EQ(StationTitle::textFor(V::error(std::make_exception_ptr(std::runtime_error("x")))),
              u"Station"_s);
}

}  // namespace
