/*
 * Drives the real search page against fake sources and a hand-moved clock, and checks what it asks
 * for, shows and opens. A test sets the state through manager(), opens the page, lets settle() run
 * the pending work and then completes the last future in sources, which plays the directory's or
 * the library's answer. Requests are recorded in sources->calls, plays in plays and built pages in
 * opened. A future must have been asked for before it can be completed, so settle() stands between
 * each action and its answer. Waits pass by clock.advance, not in real time.
 */
#include "search_test_support.h"

#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/common_control_panel.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/search_input.h"
#include "common/view/dialogs/toast.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/tiles/tile_list_environment.h"
#include "l10n/app_localizations.h"
#include "search/data/search_timeout_exception.h"
#include "search/view/audio_type_filter_switcher.h"
#include "search/view/country_auto_complete_with_suffix.h"
#include "search/view/location_filter.h"
#include "search/view/podcast_search_input_prefix.h"
#include "search/view/podcast_search_result_model.h"
#include "search/view/radio_search_result_model.h"
#include "search/view/radio_search_result_tile.h"
#include "search/view/search_page.h"
#include "search/view/search_page_input.h"
#include "search/view/search_page_slots.h"
#include "search/view/search_paging.h"
#include "search/view/search_type_filter_bar.h"
#include "search/view/sliver_local_search_result.h"
#include "search/view/sliver_podcast_filter_bar.h"
#include "search/view/sliver_podcast_search_results.h"
#include "search/view/sliver_radio_search_results.h"
#include "search/view/tag_auto_complete_with_suffix.h"
#include "settings/service/preference_keys.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Takes the player's place and only writes down what it was asked to play, as the type's debug
// text, a colon and the id: "AudioPageType.radio:u1".
class RecordingPlayAnywhere : public PlayAnywherePort {
public:
    // In the order of the calls, so a test can compare the whole list or only the last entry.
    QStringList plays;
    void play(AudioPageType type, const QString& pageId) override {
        plays << toDebugText(type) + u':' + pageId;
    }
};

// Makes a podcast with the genre Music. A test that needs another genre resets it afterwards.
PodcastItem searchPodcastItem(const QString& feed, const QString& name) {
    PodcastItem item;
    // An empty feed leaves feedUrl unset rather than set to an empty text, which is how the tests
    // make a podcast without a feed.
    if (!feed.isEmpty()) item.feedUrl = feed;
    item.collectionName = name;
    item.primaryGenreName = u"Music"_s;
    return item;
}

// Makes a successful answer whose feeds end in 0 to count - 1, so no two items share a feed,
// though all have the same name. A count of 0 gives a successful answer without items.
PodcastSearchResult searchPodcasts(int count) {
    PodcastSearchResult r;
    r.successful = true;
    for (int i = 0; i < count; ++i)
        r.items << searchPodcastItem(u"http://feed.test/"_s + QString::number(i), u"P"_s);
    return r;
}

// Makes stations with the uuids u0, u1 and so on. They need a uuid, since the radio list leaves
// out stations without one.
QList<Audio> searchPageStations(int count) {
    QList<Audio> list;
    for (int i = 0; i < count; ++i) list << searchStation(u"u"_s + QString::number(i));
    return list;
}

// Adds to the search fixture what the page needs around it: routing, a player and builders for the
// pages that results lead to. Tests read the manager's state and the records kept here.
class SearchPageTest : public SearchFixture {
protected:
    std::shared_ptr<FakePageIdStore> store = std::make_shared<FakePageIdStore>(u"radio"_s);
    // Shared with the registry, so that the test can read the plays of the object the page uses.
    std::shared_ptr<RecordingPlayAnywhere> plays = std::make_shared<RecordingPlayAnywhere>();
    // Filled by the page builders below, with "station:" or "podcast:" in front of the id.
    QStringList opened;
    // Gives access to the manager and its state. It is empty until the end of SetUp, so manager()
    // and state() must not be called before that.
    Watch<SearchManager> watch;
    // Empty until openPage(), so a test can prepare the state first and see how the page opens on
    // it.
    std::unique_ptr<SearchPage> page;

    void SetUp() override {
        SearchFixture::SetUp();
        // Must come before the first read of the provider below, so that the read gets the routing
        // manager with the fake store and the label router.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(store, &labelRouter);
        });
        // Makes the routing manager and its router now, before a page is opened.
        scope->read(routingManagerProvider).router();
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance<PlayAnywherePort>(plays);
        auto slots = std::make_shared<SearchPageSlots>();
        // The builders keep a pointer to this fixture and write to opened, so they may be called
        // only while the test is alive.
        slots->podcastPage = [this](const QString& feed,
                                    const std::optional<QString>& genre) -> QWidget* {
            // A missing genre is written as "none", so a record always has both parts, for example
            // "podcast:feed|News".
            opened << u"podcast:"_s + feed + u'|' + genre.value_or(u"none"_s);
            // A plain label stands for the podcast's page. It has no parent, so the caller has to
            // delete it or give it one.
            return new QLabel(feed);
        };
        slots->stationPage = [this](const QString& uuid) -> QWidget* {
            opened << u"station:"_s + uuid;
            return new QLabel(uuid);
        };
        registry.registerInstance(slots);
        // Last, so that the routing override and the registered services are in place when the
        // manager is first watched.
        watch = scope->watch(searchManagerProvider);
    }

    // Takes things down in the reverse order: the page was built on the scope and goes first, then
    // the watch, and the base fixture comes last.
    void TearDown() override {
        page.reset();
        watch.reset();
        SearchFixture::TearDown();
    }

    SearchManager& manager() { return watch.manager(); }
    // Tests call this again after each settle() rather than hold on to the reference, so that they
    // read the state of that moment.
    const SearchState& state() { return watch.state(); }

    // Shows the page at the given width and a height of 700, and settles it. The widths matter to
    // tests about columns, chips and scrolling. When a page is already open, the new one is built
    // before the old one is deleted, so call page.reset() first where the two must not overlap.
    void openPage(int width = 1000) {
        page = std::make_unique<SearchPage>(*scope);
        page->resize(width, 700);
        page->show();
        settle();
    }

    // Builds the page on top of the shell navigator, as the shell would.
    QString topRouteName() {
        // Calling the route's builder is what adds to opened, so a test must call this before it
        // looks there.
        auto& routing = scope->read(routingManagerProvider);
        const int depth = routing.router().shell().depth();
        // The top route is at depth - 1, as routes are counted from 0.
        const Route* top = routing.router().shell().routeAt(depth - 1);
        // Only the builder's record is wanted, so the widget is deleted at once. A route without a
        // builder is passed over and just gives its name.
        if (top && top->build) delete top->build();
        return routing.currentRouteName();
    }
};

// Three letters are typed at 0 ms and the fourth at 300 ms. A wait counted from the first key
// would end at 500 ms, but nothing is asked at 799 ms and the one search comes at 800 ms.
TEST_F(SearchPageTest, TypingSearchesOnce500msAfterTheLastKey) {
    manager().setAudioType(AudioType::radio);
    openPage();
    SearchInput* field = page->input()->textField();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, u"jaz"_s);
    clock.advance(300ms);
    QTest::keyClicks(field, u"z"_s);
    clock.advance(499ms);
    settle();
    EXPECT_TRUE(sources->calls.isEmpty());
    clock.advance(1ms);
    settle();
    // A single call with the full word shows that the pending search for the first three letters
    // was replaced.
    ASSERT_EQ(sources->calls.size(), 1);
    EXPECT_EQ(sources->calls[0].name, u"jazz"_s);
    EXPECT_EQ(state().searchQuery, u"jazz"_s);
    // The bubble shows from the request until its answer, which is completed on the next line.
    EXPECT_TRUE(page->loadingBubble()->isVisible());
    sources->stations.last().complete(searchPageStations(3));
    settle();
    EXPECT_FALSE(page->loadingBubble()->isVisible());
    EXPECT_EQ(page->radioResults()->resultModel()->rowCount(), 3);
}

TEST_F(SearchPageTest, EmptyingThePodcastFieldAsksForTheChartsOfAllGenres) {
    manager().setSearchQuery(u"a"_s);
    manager().setPodcastGenre(PodcastGenre::music);
    openPage();
    // Opening on podcasts has already searched once. That call is removed so that the one below
    // can only come from the emptied field.
    sources->calls.clear();  // the list's own first search
    SearchInput* field = page->input()->textField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"a"_s);
    field->setFocus();
    // Leaves nothing selected and the cursor at the end, so Backspace deletes the only letter.
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    clock.advance(500ms);
    settle();
    ASSERT_EQ(sources->calls.size(), 1);
    EXPECT_EQ(sources->calls[0].kind, u"podcast"_s);
    // Music was set at the start, so the search after emptying must have gone back to all genres
    // by itself.
    EXPECT_EQ(sources->calls[0].genre, PodcastGenre::all);
    EXPECT_EQ(sources->calls[0].query, u""_s);
}

// The list searches when it is first shown. The events and the hide and show below could each be
// taken for a first showing, and must not be.
TEST_F(SearchPageTest, PodcastListSearchesOnceWhenFirstShownNotOnThemeOrLocaleChange) {
    openPage();
    // Fails hard if the model announces its rows wrongly while it changes from placeholders to
    // results.
    QAbstractItemModelTester tester(page->podcastResults()->resultModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(sources->calls.size(), 1);
    EXPECT_EQ(sources->calls[0].kind, u"podcast"_s);
    QEvent style(QEvent::StyleChange), language(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page->podcastResults(), &style);
    QCoreApplication::sendEvent(page->podcastResults(), &language);
    page->podcastResults()->hide();
    page->podcastResults()->show();
    settle();
    // Still the call made on opening. Its answer has not come, so the placeholders are checked in
    // the same state.
    EXPECT_EQ(sources->calls.size(), 1);
    // While it runs with no items, 50 placeholders; then the grid.
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::placeholders);
    EXPECT_EQ(page->podcastResults()->resultModel()->rowCount(),
              PodcastSearchResultModel::placeholderCount);
    // The two results take the place of the placeholders instead of being added behind them.
    sources->podcasts.last().complete(searchPodcasts(2));
    settle();
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::grid);
    EXPECT_EQ(page->podcastResults()->resultModel()->rowCount(), 2);
}

// The chip labels carry counts only once an answer is there, and later answers leave the user's
// choice of chip alone.
TEST_F(SearchPageTest, LibraryChipsCountMatchesAndAChosenChipIsKept) {
    manager().setAudioType(AudioType::local);
    openPage();
    // A copy, so the labels below are made from the state as it was before any search.
    SearchState s = state();
    const QStringList bare = SearchTypeFilterBar::labels(s, AppLocalizations::of());
    EXPECT_EQ(bare,
              (QStringList{u"Titles"_s, u"Artists"_s, u"Albums"_s, u"Genres"_s, u"Playlists"_s}));

    manager().setSearchQuery(u"x"_s);
    startFuture(manager().apply({}));
    settle();
    LocalSearchResult result;
    // Three titles, one album and one genre. Artists and playlists stay empty and must read "(0)",
    // unlike the bare labels before the search.
    result.titleIds = {1, 2, 3};
    result.albums = {7};
    result.genres = {u"Rock"_s};
    sources->library.last().complete(result);
    settle();
    EXPECT_EQ(SearchTypeFilterBar::labels(state(), AppLocalizations::of()),
              (QStringList{u"Titles (3)"_s, u"Artists (0)"_s, u"Albums (1)"_s, u"Genres (1)"_s,
                           u"Playlists (0)"_s}));
    auto* bar = page->searchTypeFilterBar();
    ASSERT_TRUE(bar && bar->panel());
    ASSERT_EQ(bar->panel()->chips().size(), 5);
    // The chips stand in the order of the labels, so index 2 is the albums.
    bar->panel()->chips()[2]->click();  // Albums
    settle();
    EXPECT_EQ(state().searchType, SearchType::localAlbum);
    // The answer matches titles as well as albums, which must not move the choice back to the
    // first type with matches.
    sources->library.last().complete(result);  // titles match too
    settle();
    EXPECT_EQ(state().searchType, SearchType::localAlbum);
    EXPECT_TRUE(bar->panel()->chips()[2]->isChecked());
}

// The real page searching the library, over a table of result counts (the chips' widths) and
// page widths. The chip row's arrows once fed back into its width: shown, they made room that
// hid them again, and the page recursed until the stack overflowed (950-px window, "o").
TEST_F(SearchPageTest, TheLibraryChipRowSettlesAtEveryWidth) {
    manager().setAudioType(AudioType::local);
    openPage(700);
    manager().setSearchQuery(u"o"_s);
    startFuture(manager().apply({}));
    settle();
    // The number of matches for each of the five types, from which the result below is filled.
    struct Counts {
        int titles, artists, albums, genres, playlists;
    };
    // The rows go from one digit to five, and each further digit makes the chips wider, so the
    // width at which they stop fitting moves from row to row.
    const Counts table[] = {{0, 0, 0, 0, 0},           {3, 1, 1, 1, 0},
                            {42, 7, 12, 3, 2},         {300, 41, 57, 12, 4},
                            {1234, 456, 789, 101, 23}, {12345, 6789, 4321, 987, 654}};
    for (const Counts& c : table) {
        LocalSearchResult result;
        for (int i = 0; i < c.titles; ++i) {
            result.titleIds << i;
            // The result holds only ids, so each id also needs a title in the sources for the list
            // to look up.
            sources->titles.insert(i, Audio(AudioData{.path = u"/o/"_s + QString::number(i)}));
        }
        for (int i = 0; i < c.albums; ++i) result.albums << i;
        for (int i = 0; i < c.artists; ++i) result.artists << u"o"_s + QString::number(i);
        for (int i = 0; i < c.genres; ++i) result.genres << u"g"_s + QString::number(i);
        for (int i = 0; i < c.playlists; ++i) result.playlists << u"p"_s + QString::number(i);
        // Each row has a query of its own, from "o0" and "o3" up to "o12345". An answer shows only
        // under the text it belongs to, so this makes each row a new request.
        manager().setSearchQuery(u"o"_s + QString::number(c.titles));
        startFuture(manager().apply({.run = SearchChange::Run::keepingType}));
        settle();
        sources->library.last().complete(result);
        settle();
        auto* panel = page->searchTypeFilterBar()->panel();
        ASSERT_TRUE(panel);
        // The width the row of chips needs at the least, taken from the widget that holds them. It
        // is measured after the answer, because the counts are part of the labels.
        const int chips = panel->chips().first()->parentWidget()->minimumSizeHint().width();
        // The arrows show exactly when the chips do not fit, and stay as they are when nothing
        // changes; the loop that crashed lived within a few pixels of that edge.
        const auto check = [&](int width) {
            // Names the row and the width in a failure, since the same checks run for a great many
            // sizes.
            SCOPED_TRACE(testing::Message()
                         << c.titles << " titles, chips " << chips << " px, page " << width);
            page->resize(width, 700);
            settle();
            const bool shown = panel->arrowsShown();
            // Chips exactly as wide as the panel still fit, so the arrows stay hidden then.
            EXPECT_EQ(shown, chips > panel->width());
            EXPECT_LE(panel->width(), page->width());
            // Nothing has changed since the last settle, so arrows that now flip would mean that
            // the layout is chasing itself.
            settle();
            EXPECT_EQ(panel->arrowsShown(), shown);
            return shown;
        };
        std::optional<bool> before;
        QList<int> edges;
        // A coarse pass over 41 widths in steps of 20. It only finds where the arrows appear or
        // go, and the fine pass below looks closer there.
        for (int width = 300; width <= 1100; width += 20) {
            const bool shown = check(width);
            // The first width has nothing before it to compare with, so it cannot count as an
            // edge.
            if (before && *before != shown) edges << width;
            before = shown;
        }
        for (const int edge : edges) {
            // Tries each pixel between the two coarse widths. For an edge found at 620 these are
            // 599 to 619, which takes in the last coarse width, 600, and one pixel below it.
            for (int width = edge - 21; width < edge; ++width) check(width);
        }
        // EXPECT lets a test run on, so without this a broken layout would go on to the remaining
        // rows and repeat its failures.
        if (HasFailure()) return;
    }
}

// Plays nothing: the title list only needs to be drawn.
class IdleTileEnvironment : public TileListEnvironment {
public:
    // No audio is current, so none of the titles is the one being played.
    std::optional<Audio> currentAudio() const override { return std::nullopt; }
    bool isPlaying() const override { return false; }
    QString queueName() const override { return {}; }
    QSet<QString> likedPaths() const override { return {}; }
    void play(QList<Audio>, QString, int) override {}
    void pause() override {}
    void resume() override {}
    void addLikedAudios(QList<Audio>) override {}
    void removeLikedAudios(QList<Audio>) override {}
    void showAddedToLikedSongs(QWidget*) override {}
};

// Library titles fill the page's height, as every list does, rather than a few rows.
TEST_F(SearchPageTest, LibraryTitlesFillThePage) {
    // Registered before the page is opened, so that it is there by the time the answer builds the
    // title list.
    ServiceRegistry::instance().registerInstance<TileListEnvironment>(
        std::make_shared<IdleTileEnvironment>());
    manager().setAudioType(AudioType::local);
    openPage(900);
    page->resize(900, 800);
    manager().setSearchQuery(u"o"_s);
    startFuture(manager().apply({}));
    settle();
    LocalSearchResult result;
    // 40 titles are more than a page 800 high can show, which the scroll bar check at the end
    // relies on.
    for (int i = 0; i < 40; ++i) {
        result.titleIds << i;
        sources->titles.insert(
            i, Audio(AudioData{.path = u"/o/"_s + QString::number(i), .title = u"o"_s}));
    }
    sources->library.last().complete(result);
    settle();
    auto* list = page->localResults()->findChild<QAbstractScrollArea*>();
    ASSERT_TRUE(list);
    // Everything below the filter bar, less the bottom margin at most.
    const int below =
        page->height() - page->searchTypeFilterBar()
                             ->mapTo(page.get(), QPoint(0, page->searchTypeFilterBar()->height()))
                             .y();
    // The room is measured from the filter bar's lower edge, in the page's coordinates. If that
    // edge were at 150 of 800, below would be 650 and the list would have to be at least 570 high.
    EXPECT_GE(list->height(), below - 80);
    // The list keeps within the page and scrolls its rows, instead of growing to hold them.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

// Each list and the library's chip counts show only the answer to the text in the field:
// clearing the field asks nothing of the library, and until the answer to a new text comes
// nothing of an older answer shows (the whole library's counts once did, for 70-90 ms).
TEST_F(SearchPageTest, AResultShowsOnlyUnderTheTextItAnswers) {
    // Follows one page through the library, radio and podcasts. In each source a first answer is
    // shown, the text is changed, and the old answer must be out of sight before the new one
    // comes.
    ServiceRegistry::instance().registerInstance<TileListEnvironment>(
        std::make_shared<IdleTileEnvironment>());
    manager().setAudioType(AudioType::local);
    openPage();
    ASSERT_TRUE(page->input()->textField());
    // The field is built again with the source.
    auto type = [&](const QString& text) {
        SearchInput* field = page->input()->textField();
        field->setFocus();
        // Selecting the old text makes the keys replace it, and makes one Backspace empty the
        // field whatever its length.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        // Lets the wait after the last key run out, so that a search is due when type() returns.
        clock.advance(500ms);
        settle();
    };
    // The ids start at 0 in each call and overwrite the titles of the call before, so the answers
    // differ only in their number: 5, 2 or 50.
    auto titles = [&](int count) {
        LocalSearchResult r;
        for (int i = 0; i < count; ++i) {
            r.titleIds << i;
            sources->titles.insert(
                i, Audio(AudioData{.path = u"/m/"_s + QString::number(i), .title = u"m"_s}));
        }
        return r;
    };
    // Reads the labels inside the chips as they are on the page, rather than making them from the
    // state, so a chip that was not updated is noticed.
    auto chipTexts = [&] {
        QStringList out;
        for (QAbstractButton* chip : page->searchTypeFilterBar()->panel()->chips())
            for (QLabel* label : chip->findChildren<QLabel*>()) out << label->text();
        return out;
    };
    auto shownRows = [&] {
        auto* list = page->localResults()->findChild<SliverLocalAudioTileList*>();
        // A list that is missing and one that is hidden both give 0, as in either case no rows are
        // in sight.
        return list && list->isVisible() ? list->titleCount() : 0;
    };
    const QStringList bare{u"Titles"_s, u"Artists"_s, u"Albums"_s, u"Genres"_s, u"Playlists"_s};

    type(u"o"_s);
    sources->library.last().complete(titles(5));
    settle();
    EXPECT_EQ(chipTexts().first(), u"Titles (5)"_s);
    EXPECT_EQ(shownRows(), 5);

    type(QString());
    // The old page asked the library for "" and was given all of it.
    if (sources->calls.size() == 2) sources->library.last().complete(titles(50));
    settle();
    // The one call is the earlier search for "o".
    EXPECT_EQ(sources->calls.size(), 1) << "the cleared field asked the library";
    EXPECT_EQ(chipTexts(), bare);

    type(u"e"_s);
    // Stops here if the new search was not sent, since the answer completed further down would
    // then belong to another request.
    ASSERT_EQ(sources->calls.last().query, u"e"_s);
    // The new request is open and the old answer had 5 titles. Bare labels show that its counts
    // are gone before the new ones arrive.
    EXPECT_EQ(chipTexts(), bare);
    EXPECT_EQ(shownRows(), 0);
    sources->library.last().complete(titles(2));
    settle();
    EXPECT_EQ(chipTexts().first(), u"Titles (2)"_s);
    EXPECT_EQ(shownRows(), 2);

    // A text set without a search yet shows no counts of the answer to the one before.
    manager().setSearchQuery(u"ex"_s);
    // Setting the query starts no search by itself, so the text and the answer now differ without
    // a request being open.
    settle();
    EXPECT_EQ(chipTexts(), bare);
    EXPECT_EQ(shownRows(), 0);

    // The directories' lists too.
    manager().setAudioType(AudioType::radio);
    settle();
    type(u"a"_s);
    sources->stations.last().complete(searchPageStations(3));
    settle();
    EXPECT_EQ(page->radioResults()->resultModel()->rowCount(), 3);
    type(u"b"_s);
    // While radio waits for its answer it shows the list without rows, not the hint or the message
    // that nothing was found.
    EXPECT_EQ(page->radioResults()->shown(), SliverRadioSearchResults::Shown::list);
    EXPECT_EQ(page->radioResults()->resultModel()->rowCount(), 0);
    sources->stations.last().complete(searchPageStations(1));
    settle();
    EXPECT_EQ(page->radioResults()->resultModel()->rowCount(), 1);

    manager().setAudioType(AudioType::podcast);
    settle();
    type(u"a"_s);
    // Switching the source can start a search besides the typed one, so each open request is
    // answered. The test for completed ones keeps a future from being completed twice.
    for (auto& answer : sources->podcasts)
        if (!answer.isCompleted()) answer.complete(searchPodcasts(2));
    settle();
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::grid);
    type(u"b"_s);
    // Podcasts fill the wait with placeholders, where the radio list stays empty.
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::placeholders);
    sources->podcasts.last().complete(searchPodcasts(1));
    settle();
    EXPECT_EQ(page->podcastResults()->resultModel()->rowCount(), 1);
}

// Checks the view alone: each row makes a state by hand and says which of the three looks it must
// give. No search runs.
TEST_F(SearchPageTest, RadioEmptyStates) {
    struct Row {
        const char* name;
        std::optional<QString> query;
        std::optional<QList<Audio>> result;
        bool loading;
        SliverRadioSearchResults::Shown expected;
    };
    // The answer holds one station, but as it has no uuid there is nothing to list. The view must
    // tell this apart from having no answer at all.
    const QList<Audio> noUuid = {searchStation(QString())};
    const QList<Row> rows = {
        {"no result", u"abc"_s, std::nullopt, false, SliverRadioSearchResults::Shown::hint},
        {"empty query, no uuid", u""_s, noUuid, false, SliverRadioSearchResults::Shown::hint},
        {"no query, no uuid", std::nullopt, noUuid, false,
         SliverRadioSearchResults::Shown::noStationFound},
        {"query, no uuid", u"abc"_s, noUuid, false,
         SliverRadioSearchResults::Shown::noStationFound},
        {"running, nothing yet", u"abc"_s, QList<Audio>{}, true,
         SliverRadioSearchResults::Shown::list},
        {"stations", u"abc"_s, searchPageStations(1), false, SliverRadioSearchResults::Shown::list},
    };
    SliverRadioSearchResults results(*scope);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SearchState s;
        s.audioType = AudioType::radio;
        s.searchType = SearchType::radioName;
        s.searchQuery = row.query;
        s.radioSearchResult = row.result;
        // Marks the result as the answer to this very state. It is set after the type and the
        // query, since the request is made from them, and without it the result would count as
        // belonging to another search.
        s.radioAnswers = s.request(AudioType::radio);
        s.isLoading = row.loading;
        results.setSearchState(s);
        EXPECT_EQ(results.shown(), row.expected);
        // The message is checked only for the looks that have one, so the rows that show the list
        // skip both blocks.
        if (row.expected == SliverRadioSearchResults::Shown::hint) {
            EXPECT_EQ(results.messageText(), u"Search Name"_s);
        }
        if (row.expected == SliverRadioSearchResults::Shown::noStationFound) {
            EXPECT_EQ(results.messageText(), u"Sorry, no stations found with this search query"_s);
        }
    }
    // Stations without a uuid are not listed.
    SearchState mixed;
    mixed.searchQuery = u"a"_s;
    mixed.radioSearchResult = QList<Audio>{searchStation(u"x"_s), searchStation(QString())};
    mixed.radioAnswers = mixed.request(AudioType::radio);
    results.setSearchState(mixed);
    // The station with the uuid x stays and the other is dropped, which leaves one row.
    EXPECT_EQ(results.resultModel()->rowCount(), 1);
}

// The tile gets more columns as it gets wider: none at 500, two at 900 and four at 1300.
TEST_F(SearchPageTest, StationTileColumnsGrowWithTheWidth) {
    AudioData data;
    data.audioType = AudioType::radio;
    data.uuid = u"u"_s;
    data.bitRate = 128;
    data.codec = u"MP3"_s;
    // A count of 0 is treated like a missing one and reads "Unknown", while 12 further down reads
    // "12 clicks".
    data.clicks = 0;
    // The languages come joined by a bare comma and are shown with a space after it.
    data.language = u"de,en"_s;
    const Audio station(data);
    const AppLocalizations& l10n = AppLocalizations::of();
    EXPECT_EQ(RadioSearchResultTile::extraColumns(station, 500, l10n), QStringList{});
    EXPECT_EQ(RadioSearchResultTile::extraColumns(station, 900, l10n),
              (QStringList{u"128 kbps"_s, u"MP3"_s}));
    EXPECT_EQ(RadioSearchResultTile::extraColumns(station, 1300, l10n),
              (QStringList{u"128 kbps"_s, u"MP3"_s, u"Unknown"_s, u"de, en"_s}));
    // Has neither bit rate, codec nor language. Each missing value still takes its column, so the
    // list has four entries as before.
    AudioData bare;
    bare.uuid = u"b"_s;
    bare.clicks = 12;
    EXPECT_EQ(RadioSearchResultTile::extraColumns(Audio(bare), 1300, l10n),
              (QStringList{u"Unknown"_s, u"Unknown"_s, u"12 clicks"_s, u"Unknown"_s}));
    EXPECT_EQ(RadioSearchResultTile::tagLine(Audio(bare), l10n), u"Station"_s);
}

// Follows the limit through a whole search: 64 at first, 80 after one rest at the bottom, 104
// after a long gesture, and no further after a short answer.
TEST_F(SearchPageTest, ScrollingToTheEndAsksForMoreUntilTheEnd) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage(900);
    startFuture(manager().apply({}));
    settle();
    // Exactly the starting limit. Fewer would count as a short answer and end the paging at once.
    sources->stations.last().complete(searchPageStations(64));
    settle();
    QAbstractItemModelTester tester(page->radioResults()->resultModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QScrollBar* bar = page->radioResults()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // At the top nothing; resting at the bottom +16.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(state().radioLimit, 64);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(state().radioLimit, 80);
    // The request asks for the whole new limit, not just for the 16 stations added.
    EXPECT_EQ(sources->calls.last().limit, 80);

    // A gesture starting beyond 60 % and ending at the bottom: +8 and +16.
    sources->stations.last().complete(searchPageStations(80));
    settle();
    // 70 % of the way is past the 60 % mark. Together with the jump to the end this makes one
    // gesture, which adds both steps: 80 + 8 + 16 = 104.
    bar->setValue(bar->maximum() * 7 / 10);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(state().radioLimit, 104);

    // A short answer ends the paging for this query.
    sources->stations.last().complete(searchPageStations(90));
    settle();
    // 90 is less than the 104 asked for, which tells that the directory has no more. From here the
    // number of calls must not change.
    const int asked = sources->calls.size();
    // Leaves the bottom and rests first, so that the second arrival there is a new one and not the
    // old position.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    clock.advance(SearchPaging::restDelay);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(sources->calls.size(), asked);
    EXPECT_EQ(state().radioLimit, 104);
}

TEST_F(SearchPageTest, PodcastPagingAndNoneOnTheLibrary) {
    manager().setSearchQuery(u"a"_s);
    openPage(600);
    // 32 is the podcasts' starting limit, so the answer is full and the rest at the bottom raises
    // it to 32 + 16 = 48.
    sources->podcasts.last().complete(searchPodcasts(32));
    settle();
    QScrollBar* bar = page->podcastResults()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(state().podcastLimit, 48);

    manager().setAudioType(AudioType::local);
    settle();
    // Counted after the switch to the library, so that only a request caused by the scrolling
    // below would change it.
    const int asked = sources->calls.size();
    // Even a scroll bar reporting the bottom asks nothing (the podcast list and its bar are gone).
    auto* reporting = new QScrollBar(Qt::Vertical, page.get());
    reporting->setRange(0, 100);
    // Gives the paging a bar it would not get on this source, so that the check meets the paging
    // itself and not just the lack of a bar.
    page->paging()->attach(reporting, nullptr);
    reporting->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(sources->calls.size(), asked);
    // Still the starting value: the limits of the other sources are left alone too.
    EXPECT_EQ(state().radioLimit, 64);
}

TEST_F(SearchPageTest, ErrorBodyRetriesAfterFiveSeconds) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage();
    startFuture(manager().apply({}));
    settle();
    // Fails the open request in place of an answer. The exception's type picks the text, here the
    // message for a timeout.
    sources->stations.last().completeError(std::make_exception_ptr(SearchTimeoutException()));
    settle();
    ErrorRetryBody* error = page->errorBody();
    ASSERT_TRUE(error);
    EXPECT_FALSE(page->filterBar());
    EXPECT_EQ(error->messageText(), AppLocalizations::of().searchTimeoutMessage());
    // The wait of five seconds begins with the error. After 4 s the button is still disabled, and
    // after one more it can be pressed.
    EXPECT_FALSE(error->retryButton()->isEnabled());
    clock.advance(4s);
    settle();
    EXPECT_FALSE(error->retryButton()->isEnabled());
    clock.advance(1s);
    settle();
    ASSERT_TRUE(error->retryButton()->isEnabled());
    // The retry removes the error and the result together, so the page leaves the error body and
    // shows the radio list again.
    error->retryButton()->click();
    settle();
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().radioSearchResult);  // the retry clears
    EXPECT_FALSE(page->errorBody());
    EXPECT_TRUE(page->radioResults());
}

TEST_F(SearchPageTest, SourceSwitchAndCountryPickerWithFavouritesFirst) {
    set(PreferenceKeys::favCountryCodes, QStringList{u"fr"_s, u"de"_s});
    manager().setAudioType(AudioType::radio);
    openPage();
    auto* switcher = page->input()->findChild<AudioTypeFilterSwitcher*>();
    ASSERT_TRUE(switcher);
    ASSERT_EQ(switcher->buttons().size(), 3);
    EXPECT_EQ(switcher->buttons()[0]->toolTip(), u"Local Audio"_s);
    // The buttons stand as local audio, radio and podcasts, so index 1 is the source chosen above.
    EXPECT_TRUE(switcher->buttons()[1]->isChecked());

    // Swaps the input's content for the country picker, which exists only after the settle.
    manager().setSearchType(SearchType::radioCountry);
    settle();
    auto* picker = qobject_cast<CountryAutoCompleteWithSuffix*>(page->input()->content());
    ASSERT_TRUE(picker);
    picker->field()->setText(QString());  // all countries, not only the current one's
    picker->field()->refresh();
    ASSERT_GE(picker->shownCountries().size(), 3);
    // The favourites were stored as fr and de. Austria comes earlier by name, so having these two
    // in front is not plain sorting.
    EXPECT_EQ(picker->shownCountries()[0], DirectoryCountry::france);
    EXPECT_EQ(picker->shownCountries()[1], DirectoryCountry::germany);
    EXPECT_FALSE(picker->shownCountries().contains(DirectoryCountry::none));
    // A static call on the scope, so it needs no list to be open. It sets the state, saves the
    // code in lower case and searches by the country's name.
    CountryAutoCompleteWithSuffix::choose(*scope, DirectoryCountry::austria);
    settle();
    EXPECT_EQ(state().country, DirectoryCountry::austria);
    EXPECT_EQ(settings->getString(PreferenceKeys::lastCountryCode), u"at"_s);
    EXPECT_EQ(sources->calls.last().country, u"Austria"_s);

    // The podcast switch searches the new source afresh.
    switcher = page->input()->findChild<AudioTypeFilterSwitcher*>();
    // Found anew, since the content that held the first switcher has been replaced.
    ASSERT_TRUE(switcher);
    switcher->buttons()[2]->click();
    settle();
    EXPECT_EQ(state().audioType, AudioType::podcast);
    EXPECT_EQ(sources->calls.last().kind, u"podcast"_s);
}

// The field fills the input's box in both looks, also after the theme changed under the page
// (a new player colour or the dark mode), and the chosen source's fill keeps inside the
// field's rounded end. TAVELUNE_SCREENSHOT_DIR, when set, gets a picture of each.
TEST_F(SearchPageTest, TheFieldStaysWholeAndTheChosenSourceKeepsInsideItsRoundedEnd) {
    ThemeController controller;
    // Leaves before the controller does, as locals are destroyed in reverse order.
    Registered<ThemeController> registration(controller);
    controller.install(qApp);
    manager().setAudioType(AudioType::podcast);
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop look" : "seed-colour look");
        set(PreferenceKeys::useVerdelTheme, desktop);
        ThemeInputs inputs;
        inputs.useVerdelTheme = desktop;
        inputs.themeIndex = 1;
        controller.setInputs(inputs);
        openPage();
        // Changing the index with the page already open is the point: the checks below are made on
        // a page that had to adapt.
        inputs.themeIndex = 2;
        controller.setInputs(inputs);
        settle();

        SearchPageInput* input = page->input();
        SearchInput* field = input->textField();
        ASSERT_TRUE(field);
        // Both rectangles must be in the input's coordinates. Being equal means that the field
        // leaves no gap and does not stick out.
        const QRect box(field->mapTo(input, QPoint()), field->size());
        EXPECT_EQ(box, input->rect());
        auto* switcher = input->findChild<AudioTypeFilterSwitcher*>();
        ASSERT_TRUE(switcher);
        QToolButton* chosen = switcher->buttons()[2];
        ASSERT_TRUE(chosen->isChecked());

        const QImage shown = input->grab().toImage();
        // A corner radius above half the height cannot be drawn as a round end, so it is limited
        // to that.
        const int radius = std::min(input->cornerRadius(), SearchPageInput::height / 2);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(box), radius, radius);
        const QColor primary = BuildContextX::colorScheme().primary;
        const QRect fill(chosen->mapTo(input, QPoint()), chosen->size());
        EXPECT_TRUE(box.contains(fill)) << "the chosen source is larger than the field";
        int outside = 0;
        for (int y = fill.top(); y <= fill.bottom(); ++y) {
            for (int x = fill.left(); x <= fill.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // Adds up how far red, green and blue are from the primary colour. A sum of 29 is
                // taken as the fill and 30 is not, which leaves out most of the blended pixels at
                // the edge.
                const bool filled = std::abs(c.red() - primary.red()) +
                                        std::abs(c.green() - primary.green()) +
                                        std::abs(c.blue() - primary.blue()) <
                                    30;
                // Tests the middle of the pixel: for x = 10 and y = 4 that is the point 10.5, 4.5.
                if (filled && !rounded.contains(QPointF(x + 0.5, y + 0.5))) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels of the chosen source outside the field";
        const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
        // Reached even when a pixel check above has failed, as EXPECT does not end the test, so
        // there is a picture of the failure too.
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            shown.save(u"%1/search-field-%2.png"_s.arg(out, desktop ? u"desktop"_s : u"seed"_s));
        }
        // Ends this look's page before the preference and the theme change for the next one.
        page.reset();
        settle();
    }
}

TEST_F(SearchPageTest, PodcastPrefixAndBothLocationFilters) {
    manager().setCountry(std::nullopt);
    openPage();
    auto* prefix = page->input()->findChild<PodcastSearchInputPrefix*>();
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->toolTip(), u"Country"_s);
    EXPECT_TRUE(prefix->text().contains(PodcastSearchInputPrefix::noCountryFlag));
    // The typed text starts after the flag, not under it, also once the flag grows.
    const auto textClearsTheFlag = [&] {
        QLineEdit* field = page->input()->textField();
        // With the cursor at position 0, its rectangle marks where the text begins. That must lie
        // to the right of the prefix.
        field->setCursorPosition(0);
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() >
               prefix->geometry().right();
    };
    EXPECT_TRUE(textClearsTheFlag());
    QFont larger = prefix->font();
    // A larger font widens the flag on a page that is already open, so the text's start has to
    // move with it.
    larger.setPixelSize(40);
    prefix->setFont(larger);
    settle();
    EXPECT_TRUE(textClearsTheFlag());
    // Puts results on the page, so that their removal by the new country can be seen.
    sources->podcasts.last().complete(searchPodcasts(3));
    settle();

    // Without the Podcast Index directory: countries, and a new country clears the results.
    {
        LocationFilter filter(*scope);
        EXPECT_FALSE(filter.isLanguagePicker());
        LocationFilter::chooseCountry(*scope, nullptr, int(DirectoryCountry::japan));
        settle();
        EXPECT_EQ(state().country, DirectoryCountry::japan);
        // A country replaces what is being searched, so the old results go at once and do not wait
        // for the answer.
        EXPECT_FALSE(state().podcastSearchResult);
        EXPECT_EQ(settings->getString(PreferenceKeys::lastCountryCode), u"jp"_s);
        EXPECT_FALSE(prefix->text().contains(PodcastSearchInputPrefix::noCountryFlag));
    }
    // Answers the search that the new country started. The language step needs these results to
    // show that it keeps them.
    sources->podcasts.last().complete(searchPodcasts(3));
    settle();

    // With it: languages, and the old results stay while searching.
    set(PreferenceKeys::usePodcastIndex, true);
    // Made after the preference is set, in place of the filter in the block above, and now offers
    // languages.
    LocationFilter filter(*scope);
    EXPECT_TRUE(filter.isLanguagePicker());
    LocationFilter::chooseLanguage(*scope, nullptr, u"de"_s);
    settle();
    EXPECT_EQ(state().language->name, u"German"_s);
    // Result and loading are true together: the old podcasts stay in sight while the search by
    // language runs.
    EXPECT_TRUE(state().podcastSearchResult);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(settings->getString(PreferenceKeys::lastLanguageCode), u"de"_s);
    EXPECT_EQ(sources->calls.last().language, u"de"_s);
    // A new prefix built under the changed preference names the language instead of the country.
    PodcastSearchInputPrefix again(*scope);
    EXPECT_EQ(again.toolTip(), u"Language"_s);
}

// A tile plays and a title or card opens a page, for radio and podcasts alike. Routes are named by
// the station's uuid or the podcast's feed.
TEST_F(SearchPageTest, ResultsLeadToPlayingAndToTheirPages) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage();
    startFuture(manager().apply({}));
    settle();
    sources->stations.last().complete(searchPageStations(2));
    settle();
    // Index 1 is the second station, u1, so the record also shows that the index is not off by
    // one.
    page->radioResults()->pressTile(1);
    EXPECT_EQ(plays->plays, QStringList{u"AudioPageType.radio:u1"_s});
    page->radioResults()->pressTitle(0);
    settle();
    // Checked before opened, because this call is what builds the page and adds the record.
    EXPECT_EQ(topRouteName(), u"u0"_s);
    EXPECT_EQ(opened.last(), u"station:u0"_s);

    manager().setAudioType(AudioType::podcast);
    settle();
    ASSERT_TRUE(page->podcastResults());
    PodcastSearchResult result;
    result.successful = true;
    result.items << searchPodcastItem(u"http://feed.test/a"_s, u"A"_s)
                 << searchPodcastItem(QString(), u"B"_s);
    // Has a list of genres but no primary one, and its page is opened with the first in the list,
    // News.
    PodcastItem firstGenre = searchPodcastItem(u"http://feed.test/c"_s, u"C"_s);
    firstGenre.primaryGenreName.reset();
    firstGenre.genres = {u"News"_s, u"Talk"_s};
    result.items << firstGenre;
    sources->podcasts.last().complete(result);
    settle();
    auto* grid = page->podcastResults();
    ASSERT_EQ(grid->resultModel()->rowCount(), 3);
    grid->pressPlay(0);
    EXPECT_EQ(plays->plays.last(), u"AudioPageType.podcast:http://feed.test/a"_s);
    grid->pressCard(0);
    settle();
    EXPECT_EQ(topRouteName(), u"http://feed.test/a"_s);
    EXPECT_EQ(opened.last(), u"podcast:http://feed.test/a|Music"_s);
    grid->pressCard(2);
    settle();
    EXPECT_EQ(topRouteName(), u"http://feed.test/c"_s);
    EXPECT_EQ(opened.last(), u"podcast:http://feed.test/c|News"_s);

    // Without a feed: no play, and a toast.
    const int playsBefore = int(plays->plays.size());
    grid->pressPlay(1);
    grid->pressCard(1);
    EXPECT_EQ(plays->plays.size(), playsBefore);
    const auto toasts = BuildContextX::toasts(grid);
    // Guards the call of last() below, which needs at least one toast.
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.last()->findChild<QLabel*>());
}

TEST_F(SearchPageTest, AStationsFirstTwoTagsEachSearchByTheWholeTag) {
    // The tags go through the search port, which is this manager.
    ServiceRegistry::instance().registerInstance<SearchPort>(
        std::make_shared<SearchPortForwarder>(*scope));
    // 26 characters, which the tile shortens to 19 and an ellipsis. The short form is for show
    // only and must not reach the search.
    const QString longTag = u"progressive-psychedelic-xx"_s;  // past 20 characters
    AudioData data;
    data.audioType = AudioType::radio;
    data.uuid = u"t"_s;
    data.title = u"Tagged"_s;
    data.radioTags = longTag + u",jazz,pop"_s;
    const Audio station(data);
    const AppLocalizations& l10n = AppLocalizations::of();
    // Of the three tags only the first two are kept, and in full length.
    EXPECT_EQ(RadioSearchResultTile::tags(station), (QStringList{longTag, u"jazz"_s}));
    EXPECT_EQ(RadioSearchResultTile::tagLine(station, l10n), longTag.left(19) + u"… · jazz"_s);

    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage();
    // Settles before it completes, so that last() is the request just started, and after it, so
    // that the list has its row. Call it once for each search.
    const auto answer = [this, &station] {
        settle();
        sources->stations.last().complete(QList<Audio>{station});
        settle();
    };
    startFuture(manager().apply({}));
    answer();
    SliverRadioSearchResults* results = page->radioResults();
    QList<QRect> tags = results->tagRects(0);
    ASSERT_EQ(tags.size(), 2);
    // More than 10 pixels lie between the tags, so a click there hits neither.
    EXPECT_LT(tags[0].right() + 10, tags[1].left());  // the separator between them

    // Beside the tags the line belongs to the tile: it plays.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      QPoint(tags[1].right() + 40, tags[1].center().y()));
    EXPECT_EQ(plays->plays, QStringList{u"AudioPageType.radio:t"_s});
    // Playing from the line leaves the search by name in place.
    EXPECT_EQ(state().searchType, SearchType::radioName);

    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, tags[0].center());
    settle();
    // The tag is kept whole. The number 1 is the count given to a tag that was tapped on a tile.
    EXPECT_EQ(state().tag, (RadioTagRecord{longTag, 1}));
    EXPECT_EQ(state().searchType, SearchType::radioTag);
    ASSERT_EQ(sources->calls.last().kind, u"radio"_s);
    EXPECT_EQ(sources->calls.last().tag, longTag);
    auto* field = qobject_cast<TagAutoCompleteWithSuffix*>(page->input()->content());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->field()->lineEdit()->text(), longTag);

    // Already on the tag search, the field follows the next tapped tag.
    answer();
    // The answer has filled the list again, so the positions are taken anew.
    tags = results->tagRects(0);
    ASSERT_EQ(tags.size(), 2);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, tags[1].center());
    settle();
    EXPECT_EQ(sources->calls.last().tag, u"jazz"_s);
    // The pointer is the same as after the first tag, so the field was updated and not replaced.
    EXPECT_EQ(page->input()->content(), field);
    EXPECT_EQ(field->field()->lineEdit()->text(), u"jazz"_s);
    // Only the click beside the tags has played. Both clicks on tags were kept from the tile.
    EXPECT_EQ(plays->plays.size(), 1);
}

TEST_F(SearchPageTest, TheTagFieldOffersFavouritesFirstAndSearchesByTheChosenTag) {
    const QList<RadioTagRecord> tags{{u"rock"_s, 9}, {u"jazz"_s, 5}, {u"pop"_s, 3}};
    // Jazz and pop pass rock although its count of 9 is the highest. The favourites are given as
    // pop, jazz but come out as jazz, pop, so their own order is not what counts.
    EXPECT_EQ(TagAutoCompleteWithSuffix::ordered(tags, {u"pop"_s, u"jazz"_s}),
              (QList<RadioTagRecord>{{u"jazz"_s, 5}, {u"pop"_s, 3}, {u"rock"_s, 9}}));

    manager().setAudioType(AudioType::radio);
    manager().setSearchType(SearchType::radioTag);
    openPage();
    auto* field = qobject_cast<TagAutoCompleteWithSuffix*>(page->input()->content());
    ASSERT_TRUE(field);
    QLineEdit* edit = field->field()->lineEdit();
    EXPECT_EQ(edit->placeholderText(), u"Search: Tags"_s);
    EXPECT_TRUE(field->findChild<AudioTypeFilterSwitcher*>());
    // Hands the tags over directly, so the test needs no answer from the directory.
    field->setTags(tags);
    // Capitals find the lower-case jazz, so case does not matter, and rock and pop drop out.
    QTest::keyClicks(edit, u"JA"_s);
    QCoreApplication::processEvents();
    ASSERT_EQ(field->shownTags(), (QList<RadioTagRecord>{{u"jazz"_s, 5}}));
    // The number is a place in the options now shown, not in the full list. After the filter, 0 is
    // jazz, where in the full list it would be rock.
    Q_EMIT field->field()->optionChosen(0);
    settle();
    EXPECT_EQ(state().tag, (RadioTagRecord{u"jazz"_s, 5}));
    EXPECT_EQ(sources->calls.last().tag, u"jazz"_s);
    EXPECT_EQ(edit->text(), u"jazz"_s);
}

// A genre's charts and a text search exclude each other: the chip drops the query from the state
// and the request, but leaves the text standing in the field.
TEST_F(SearchPageTest, GenreChipAsksForTheChartsEvenWithTextInTheField) {
    manager().setSearchQuery(u"old text"_s);
    openPage();
    auto* bar = page->podcastFilterBar();
    ASSERT_TRUE(bar);
    settle();
    ASSERT_EQ(bar->shown(), SliverPodcastFilterBar::Shown::chips);
    ASSERT_EQ(bar->panel()->chips().size(), 3);
    // The third of the three chips is news, as the checks below expect.
    bar->panel()->chips()[2]->click();
    settle();
    EXPECT_FALSE(state().searchQuery);
    EXPECT_EQ(state().podcastGenre, PodcastGenre::news);
    EXPECT_EQ(sources->calls.last().genre, PodcastGenre::news);
    // The request has no query at all, so the text still in the field does not narrow the charts.
    EXPECT_FALSE(sources->calls.last().query);
    EXPECT_EQ(page->input()->textField()->text(), u"old text"_s);
}

TEST_F(SearchPageTest, CloseButtonPops) {
    // The page is opened by the test itself and is not a route. The two pushed routes are there so
    // that the close button has something to go back from.
    auto& routing = scope->read(routingManagerProvider);
    routing.push(PageIds::search);
    routing.push(u"detail"_s, [] { return new QLabel(u"detail"_s); });
    settle();
    openPage();
    EXPECT_EQ(routing.currentRouteName(), u"detail"_s);
    auto* close = page->findChild<QToolButton*>(u"searchPageCloseButton"_s);
    ASSERT_TRUE(close);
    close->click();  // goes back, as the router's back does
    settle();
    // Only the top route is gone, so one click goes back by one step.
    EXPECT_EQ(routing.currentRouteName(), PageIds::search);
}

}  // namespace
