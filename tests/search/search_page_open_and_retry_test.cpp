// What a result leads to, and the error body's retry.
#include "search_page_fixture.h"

namespace {

// The button is disabled at 4 s and enabled at 4 + 1 = 5 s, with time moved by the fake clock.
TEST_F(SearchPageTest, ErrorBodyRetriesAfterFiveSeconds) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage();
    startFuture(manager().apply({}));
    settle();
    // The search fails instead of answering. The error body then takes the page over, and its
    // message is the one for a timeout.
    sources->stations.last().completeError(std::make_exception_ptr(SearchTimeoutException()));
    settle();
    ErrorRetryBody* error = page->errorBody();
    ASSERT_TRUE(error);
    // The filter bar goes while the error shows.
    EXPECT_FALSE(page->filterBar());
    EXPECT_EQ(error->messageText(), AppLocalizations::of().searchTimeoutMessage());
    EXPECT_FALSE(error->retryButton()->isEnabled());
    clock.advance(4s);
    settle();
    EXPECT_FALSE(error->retryButton()->isEnabled());
    clock.advance(1s);
    settle();
    ASSERT_TRUE(error->retryButton()->isEnabled());
    // The click takes away both the error and the old result, so the error body disappears and the
    // radio list is back in its place.
    error->retryButton()->click();
    settle();
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().radioSearchResult);  // the retry clears
    EXPECT_FALSE(page->errorBody());
    EXPECT_TRUE(page->radioResults());
}

TEST_F(SearchPageTest, ResultsLeadToPlayingAndToTheirPages) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage();
    startFuture(manager().apply({}));
    settle();
    sources->stations.last().complete(searchPageStations(2));
    settle();
    // Tiles count from 0, so tile 1 is the station u1. Pressing the tile plays it, while pressing
    // the title opens its page.
    page->radioResults()->pressTile(1);
    EXPECT_EQ(plays->plays, QStringList{u"AudioPageType.radio:u1"_s});
    page->radioResults()->pressTitle(0);
    settle();
    // The route carries the station's uuid as its name.
    EXPECT_EQ(topRouteName(), u"u0"_s);
    EXPECT_EQ(opened.last(), u"station:u0"_s);

    manager().setAudioType(AudioType::podcast);
    settle();
    ASSERT_TRUE(page->podcastResults());
    PodcastSearchResult result;
    result.successful = true;
    result.items << searchPodcastItem(u"http://feed.test/a"_s, u"A"_s)
                 << searchPodcastItem(QString(), u"B"_s);
    PodcastItem firstGenre = searchPodcastItem(u"http://feed.test/c"_s, u"C"_s);
    // With no primary genre the page is opened with the first of the item's genres, here News and
    // not Talk.
    firstGenre.primaryGenreName.reset();
    firstGenre.genres = {u"News"_s, u"Talk"_s};
    result.items << firstGenre;
    sources->podcasts.last().complete(result);
    settle();
    auto* grid = page->podcastResults();
    ASSERT_EQ(grid->resultModel()->rowCount(), 3);
    // Playing names the podcast by its feed, which is why an item without a feed cannot be played.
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
    // Item 1 was built with an empty feed. Neither its play button nor its card may add to the
    // recorded plays.
    grid->pressPlay(1);
    grid->pressCard(1);
    EXPECT_EQ(plays->plays.size(), playsBefore);
    const auto toasts = BuildContextX::toasts(grid);
    // Checked before last(), which must not be called on an empty list.
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.last()->findChild<QLabel*>());
}

}  // namespace
