// The library's results: the title list and what shows while an answer comes.
#include "search_page_fixture.h"

#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "support/fake_tile_list_environment.h"

namespace {

// Library titles fill the page's height, as every list does, rather than a few rows.
TEST_F(SearchPageTest, LibraryTitlesFillThePage) {
    ServiceRegistry::instance().registerInstance<TileListEnvironment>(
        std::make_shared<FakeTileListEnvironment>());
    manager().setAudioType(AudioType::local);
    openPage(900);
    page->resize(900, 800);
    manager().setSearchQuery(u"o"_s);
    startFuture(manager().apply({}));
    settle();
    LocalSearchResult result;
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
    EXPECT_GE(list->height(), below - 80);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

// A new answer fills the title list already there rather than a new one, and shows it from
// the top, as a new list would.
TEST_F(SearchPageTest, ANewAnswerFillsTheTitleListInSightFromTheTop) {
    ServiceRegistry::instance().registerInstance<TileListEnvironment>(
        std::make_shared<FakeTileListEnvironment>());
    manager().setAudioType(AudioType::local);
    openPage(900);
    auto answer = [&](const QString& query, int count) {
        manager().setSearchQuery(query);
        startFuture(manager().apply({}));
        settle();
        LocalSearchResult result;
        for (int i = 0; i < count; ++i) {
            result.titleIds << i;
            sources->titles.insert(
                i, Audio(AudioData{.path = u"/o/"_s + QString::number(i), .title = query}));
        }
        sources->library.last().complete(result);
        settle();
        return qobject_cast<SliverLocalAudioTileList*>(page->localResults()->content());
    };
    SliverLocalAudioTileList* first = answer(u"o"_s, 40);
    ASSERT_TRUE(first);
    first->verticalScrollBar()->setValue(first->verticalScrollBar()->maximum());
    ASSERT_GT(first->verticalScrollBar()->value(), 0);

    SliverLocalAudioTileList* second = answer(u"ox"_s, 30);
    EXPECT_EQ(second, first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->titleCount(), 30);
    EXPECT_EQ(second->verticalScrollBar()->value(), 0);
    EXPECT_EQ(page->localResults()->shown(), SliverLocalSearchResult::Shown::results);
}

// Each list and the library's chip counts show only the answer to the text in the field:
// clearing the field asks nothing of the library, and until the answer to a new text comes
// nothing of an older answer shows (the whole library's counts once did, for 70-90 ms).
TEST_F(SearchPageTest, AResultShowsOnlyUnderTheTextItAnswers) {
    ServiceRegistry::instance().registerInstance<TileListEnvironment>(
        std::make_shared<FakeTileListEnvironment>());
    manager().setAudioType(AudioType::local);
    openPage();
    ASSERT_TRUE(page->input()->textField());
    // The field is built again with the source.
    auto type = [&](const QString& text) {
        SearchInput* field = page->input()->textField();
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        clock.advance(500ms);
        settle();
    };
    auto titles = [&](int count) {
        LocalSearchResult r;
        for (int i = 0; i < count; ++i) {
            r.titleIds << i;
            sources->titles.insert(
                i, Audio(AudioData{.path = u"/m/"_s + QString::number(i), .title = u"m"_s}));
        }
        return r;
    };
    auto chipTexts = [&] {
        QStringList out;
        for (QAbstractButton* chip : page->searchTypeFilterBar()->panel()->chips())
            for (QLabel* label : chip->findChildren<QLabel*>()) out << label->text();
        return out;
    };
    auto shownRows = [&] {
        auto* list = page->localResults()->findChild<SliverLocalAudioTileList*>();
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
    EXPECT_EQ(sources->calls.size(), 1) << "the cleared field asked the library";
    EXPECT_EQ(chipTexts(), bare);

    type(u"e"_s);
    ASSERT_EQ(sources->calls.last().query, u"e"_s);
    EXPECT_EQ(chipTexts(), bare);
    EXPECT_EQ(shownRows(), 0);
    sources->library.last().complete(titles(2));
    settle();
    EXPECT_EQ(chipTexts().first(), u"Titles (2)"_s);
    EXPECT_EQ(shownRows(), 2);

    // A text set without a search yet shows no counts of the answer to the one before.
    manager().setSearchQuery(u"ex"_s);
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
    EXPECT_EQ(page->radioResults()->shown(), SliverRadioSearchResults::Shown::list);
    EXPECT_EQ(page->radioResults()->resultModel()->rowCount(), 0);
    sources->stations.last().complete(searchPageStations(1));
    settle();
    EXPECT_EQ(page->radioResults()->resultModel()->rowCount(), 1);

    manager().setAudioType(AudioType::podcast);
    settle();
    type(u"a"_s);
    for (auto& answer : sources->podcasts)
        if (!answer.isCompleted()) answer.complete(searchPodcasts(2));
    settle();
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::grid);
    type(u"b"_s);
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::placeholders);
    sources->podcasts.last().complete(searchPodcasts(1));
    settle();
    EXPECT_EQ(page->podcastResults()->resultModel()->rowCount(), 1);
}

}  // namespace
