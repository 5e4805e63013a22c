// The podcast directory's results: the first search and paging.
#include "search_page_fixture.h"

namespace {

// Opening makes the one search. Style and language events, hiding and showing again must not add a
// second, so the count stays at 1.
TEST_F(SearchPageTest, PodcastListSearchesOnceWhenFirstShownNotOnThemeOrLocaleChange) {
    openPage();
    // Watches the model while placeholders give way to results, and aborts the test if the row
    // signals and the row count disagree.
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
    EXPECT_EQ(sources->calls.size(), 1);
    // While it runs with no items, 50 placeholders; then the grid.
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::placeholders);
    EXPECT_EQ(page->podcastResults()->resultModel()->rowCount(),
              PodcastSearchResultModel::placeholderCount);
    // Two podcasts replace the whole set of placeholders, so the row count falls to 2 rather than
    // growing.
    sources->podcasts.last().complete(searchPodcasts(2));
    settle();
    EXPECT_EQ(page->podcastResults()->shown(), SliverPodcastSearchResults::Shown::grid);
    EXPECT_EQ(page->podcastResults()->resultModel()->rowCount(), 2);
}

TEST_F(SearchPageTest, PodcastPagingAndNoneOnTheLibrary) {
    manager().setSearchQuery(u"a"_s);
    openPage(600);
    // A full answer of 32 leaves the paging open. Resting at the bottom adds 16, and 32 + 16 = 48.
    sources->podcasts.last().complete(searchPodcasts(32));
    settle();
    QScrollBar* bar = page->podcastResults()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // The bar must rest at the bottom for this long before more is asked.
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(state().podcastLimit, 48);

    manager().setAudioType(AudioType::local);
    settle();
    // Taken after the switch has settled, so a request made by the switch itself is not held
    // against the paging.
    const int asked = sources->calls.size();
    // Even a scroll bar reporting the bottom asks nothing (the podcast list and its bar are gone).
    auto* reporting = new QScrollBar(Qt::Vertical, page.get());
    reporting->setRange(0, 100);
    // Attached by hand, since the library has no bar of its own that pages.
    page->paging()->attach(reporting, nullptr);
    reporting->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(sources->calls.size(), asked);
    // The radio limit still has its starting value, so the reported bottom did not raise it
    // either.
    EXPECT_EQ(state().radioLimit, 64);
}

}  // namespace
