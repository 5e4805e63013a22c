/*
 * Runs the search manager against fake sources whose answers each test completes by hand, then
 * checks the state that is left. Setters only change fields; search() starts a run, its request
 * waits in sources->stations, podcasts or library, and the test completes it and calls settle()
 * before reading state(). Time is moved with clock.advance(), so the 20-second time-out and the
 * 10-second keep-alive are reached without waiting. manager() and state() share one watch, opened
 * on first use, and dropping it is how a test lets the manager go.
 */
#include "search/data/search_timeout_exception.h"
#include "search_test_support.h"

#include "common/data/languages.h"
#include "common/data/preference_keys.h"
#include "support/wait.h"

namespace {

// The counts come as titles, albums, artists, genres, playlists, so (0, 2, 0, 0, 0) gives the
// album ids 1 and 2 and four empty lists.
LocalSearchResult searchLibraryResult(int titles, int albums, int artists, int genres,
                                      int playlists) {
    LocalSearchResult r;
    for (int i = 0; i < titles; ++i) r.titleIds << i + 1;
    for (int i = 0; i < albums; ++i) r.albums << i + 1;
    for (int i = 0; i < artists; ++i) r.artists << u"artist"_s + QString::number(i);
    for (int i = 0; i < genres; ++i) r.genres << u"genre"_s + QString::number(i);
    for (int i = 0; i < playlists; ++i) r.playlists << u"list"_s + QString::number(i);
    return r;
}

PodcastSearchResult searchPodcastResult(int count) {
    PodcastSearchResult r;
    r.successful = true;
    for (int i = 0; i < count; ++i) {
        PodcastItem item;
        item.feedUrl = u"http://feed.test/"_s + QString::number(i);
        r.items << item;
    }
    return r;
}

QList<Audio> searchStations(int count) {
    QList<Audio> list;
    for (int i = 0; i < count; ++i) list << searchStation(u"s"_s + QString::number(i));
    return list;
}

// The manager needs nothing of the process's registry: the scope's is the test's own.
class SearchManagerTest : public SearchFixture {
protected:
    SearchManagerTest() { services = &ownServices; }

    Watch<SearchManager> watch;
    SearchManager& manager() {
        // After watch.reset() the next call opens a new watch: on the kept manager if it is still
        // there, otherwise on a new one with a fresh state. So reading state() is not passive, and
        // a check that the manager is gone has to come first.
        if (!watch.isActive()) watch = scope->watch(searchManagerProvider);
        return watch.manager();
    }
    const SearchState& state() { return manager().state(); }
    // Starts a run and leaves it waiting: settle() lets the request reach the fakes, but the
    // future usually stays open until the test completes that request. The change names only the
    // kind of run, so the fields are those the setters left.
    Future<void> search(SearchChange::Run run = SearchChange::Run::search) {
        auto f = startFuture(manager().apply({.run = run}));
        settle();
        return f;
    }
};

TEST_F(SearchManagerTest, InitialStateFromTheSettings) {
    struct Row {
        std::optional<QString> audioType, country, language;
        AudioType expectedType;
        SearchType expectedSearchType;
        std::optional<DirectoryCountry> expectedCountry;
        std::optional<QString> expectedLanguage;
    };
    // Unknown codes such as "zz" and "xx" give no country and no language instead of an error. The
    // match on the audio type is exact, so "Radio" with a capital falls back to podcast, as an
    // unset preference does.
    const QList<Row> rows = {
        {std::nullopt, u"de"_s, std::nullopt, AudioType::podcast, SearchType::podcastTitle,
         DirectoryCountry::germany, std::nullopt},
        {u"radio"_s, u"us"_s, u"fy"_s, AudioType::radio, SearchType::radioName,
         DirectoryCountry::unitedStates, u"Western Frisian"_s},
        {u"local"_s, u"zz"_s, u"xx"_s, AudioType::local, SearchType::localTitle, std::nullopt,
         std::nullopt},
        {u"Radio"_s, u""_s, std::nullopt, AudioType::podcast, SearchType::podcastTitle,
         std::nullopt, std::nullopt},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.audioType.value_or(u"unset"_s).toStdString());
        // Settings of their own for each row.
        auto store = awaitSync(PreferencesStore::load(dir.filePath(u"row%1.json"_s.arg(++n))));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        // The new settings are registered and filled before the watch below creates the manager,
        // since its initial state is taken from them.
        services->registerInstance(settings);
        if (row.audioType) set(PreferenceKeys::selectedSearchAudioType, *row.audioType);
        if (row.country) set(PreferenceKeys::lastCountryCode, *row.country);
        if (row.language) set(PreferenceKeys::lastLanguageCode, *row.language);
        // A new scope for each row, because one that already held a manager would give back the
        // old state. It is declared before w, so the watch is destroyed first.
        StateScope fresh{*services, std::vector<StateObserver*>{}};
        auto w = fresh.watch(searchManagerProvider);
        const SearchState& s = w.state();
        EXPECT_EQ(s.audioType, row.expectedType);
        EXPECT_EQ(s.searchType, row.expectedSearchType);
        EXPECT_EQ(s.searchTypes, searchTypesFromAudioType(row.expectedType));
        EXPECT_EQ(s.country, row.expectedCountry);
        EXPECT_EQ(s.language ? std::optional<QString>(s.language->name) : std::nullopt,
                  row.expectedLanguage);
        EXPECT_EQ(s.podcastGenre, PodcastGenre::all);
        EXPECT_EQ(s.podcastLimit, 32);
        EXPECT_EQ(s.radioLimit, 64);
        EXPECT_FALSE(s.isLoading);
        EXPECT_FALSE(s.searchQuery || s.radioSearchResult || s.localSearchResult || s.error);
    }
}

TEST_F(SearchManagerTest, OnlyTheNewestSearchWritesEvenWhenTheFirstAnswerComesLast) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"jazz"_s);
    auto first = search();
    auto second = search();
    ASSERT_EQ(sources->stations.size(), 2);
    EXPECT_TRUE(state().isLoading);

    // The newer run is answered first, with 2 stations, and that alone ends the loading state
    // although the older request is still open.
    sources->stations[1].complete(searchStations(2));
    settle();
    EXPECT_TRUE(second.isCompleted());
    EXPECT_FALSE(state().isLoading);
    ASSERT_TRUE(state().radioSearchResult);
    EXPECT_EQ(state().radioSearchResult->size(), 2);

    // The older run now fails. Its outcome is dropped as a whole: the 2 stations stay, no error
    // appears, and its future still completes, so whoever awaits it is not left hanging.
    sources->stations[0].completeError(std::make_exception_ptr(std::runtime_error("late failure")));
    settle();
    EXPECT_TRUE(first.isCompleted());
    EXPECT_EQ(state().radioSearchResult->size(), 2);
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().isLoading);
}

TEST_F(SearchManagerTest, TimeOutShowsTheErrorKeepsResultsAndDropsTheLateAnswer) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"rock"_s);
    search();
    sources->stations[0].complete(searchStations(3));
    settle();

    auto slow = search();
    // The limit is 20 seconds: at 19,999 ms the run is still loading, and one more millisecond
    // ends it.
    clock.advance(19'999ms);
    EXPECT_TRUE(state().isLoading);
    clock.advance(1ms);
    settle();
    EXPECT_TRUE(slow.isCompleted());
    EXPECT_FALSE(state().isLoading);
    ASSERT_TRUE(state().error);
    EXPECT_TRUE(state().error->isTimeout);
    EXPECT_EQ(state().error->text,
              u"The search is taking longer than usual. This might be due to a server issue or a "
              "problem with your internet connection."_s);
    EXPECT_EQ(state().radioSearchResult->size(), 3);

    // The run has ended: its answer no longer lands under the error.
    sources->stations[1].complete(searchStations(7));
    settle();
    EXPECT_EQ(state().radioSearchResult->size(), 3);
    EXPECT_TRUE(state().error);

    // The next search clears the error.
    search();
    // Cleared when the run starts, before any answer has come.
    EXPECT_FALSE(state().error);
    EXPECT_TRUE(state().isLoading);
}

TEST_F(SearchManagerTest, LibraryAnswerSwitchesToTheFirstGroupWithMatchesUnlessChosenByHand) {
    struct Row {
        const char* name;
        LocalSearchResult result;
        bool manualFilter;
        SearchType expected;
    };
    // Groups are tried in a fixed order and the first with a match wins: titles before albums,
    // albums before artists, genres before playlists. With (0, 1, 1, 1, 0) albums, artists and
    // genres all match and localAlbum is chosen.
    const QList<Row> rows = {
        {"only albums", searchLibraryResult(0, 2, 0, 0, 0), false, SearchType::localAlbum},
        {"titles and albums", searchLibraryResult(1, 2, 0, 0, 0), false, SearchType::localTitle},
        {"albums before artists", searchLibraryResult(0, 1, 1, 1, 0), false,
         SearchType::localAlbum},
        {"only genres", searchLibraryResult(0, 0, 0, 1, 1), false, SearchType::localGenreName},
        {"only playlists", searchLibraryResult(0, 0, 0, 0, 4), false, SearchType::localPlaylists},
        {"nothing keeps the type", searchLibraryResult(0, 0, 0, 0, 0), false,
         SearchType::localArtist},
        {"manual filter keeps the type", searchLibraryResult(3, 1, 0, 0, 0), true,
         SearchType::localArtist},
    };
    manager().setAudioType(AudioType::local);
    manager().setSearchQuery(u"a"_s);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from localArtist, since the row before may have switched the type. No
        // row expects a switch to localArtist, so seeing it afterwards means the type was kept.
        manager().setSearchType(SearchType::localArtist);
        search(row.manualFilter ? SearchChange::Run::keepingType : SearchChange::Run::search);
        sources->library.last().complete(row.result);
        settle();
        EXPECT_EQ(state().searchType, row.expected);
        ASSERT_TRUE(state().localSearchResult);
        EXPECT_EQ(state().localSearchResult->albums, row.result.albums);
    }
    EXPECT_EQ(sources->calls.last().query, u"a"_s);

    // No query finds nothing without asking: "" would read the whole library.
    const qsizetype asked = sources->calls.size();
    manager().setSearchQuery(std::nullopt);
    search();
    EXPECT_EQ(sources->calls.size(), asked);
    // The answer is there without the fake completing anything: an empty result object, not a null
    // one.
    ASSERT_TRUE(state().localSearchResult);
    EXPECT_TRUE(state().localSearchResult->titleIds.isEmpty());
}

TEST_F(SearchManagerTest, SetterRules) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchType(SearchType::radioTag);
    manager().setAudioType(AudioType::radio);
    EXPECT_EQ(state().searchType, SearchType::radioTag);  // the same type changes nothing
    EXPECT_EQ(settings->getString(PreferenceKeys::selectedSearchAudioType), u"radio"_s);

    // localAlbum is already a library type while the audio type is still radio. The change to
    // local resets it even so, so the reset does not depend on whether the old type would fit.
    manager().setSearchType(SearchType::localAlbum);
    manager().setAudioType(AudioType::local);
    EXPECT_EQ(state().searchType, SearchType::localTitle);  // another type resets it
    EXPECT_EQ(state().searchTypes.size(), 5);
    settle();
    EXPECT_EQ(settings->getString(PreferenceKeys::selectedSearchAudioType), u"local"_s);
    EXPECT_TRUE(sources->calls.isEmpty());  // no setter searches

    manager().setSearchQuery(u"x"_s);
    // The base limits are 64 for radio and 32 for podcasts, so these calls lead to 64 + 8 = 72 and
    // 32 + 4 = 36.
    manager().incrementLimit(8);  // on local: the radio limit
    manager().incrementPodcastLimit(4);
    EXPECT_EQ(state().radioLimit, 72);
    EXPECT_EQ(state().podcastLimit, 36);
    // The same query again is no change and keeps the raised radio limit; the different one below
    // takes both limits back to 64 and 32.
    manager().setSearchQuery(u"x"_s);
    EXPECT_EQ(state().radioLimit, 72);
    manager().setSearchQuery(std::nullopt);
    EXPECT_EQ(state().radioLimit, 64);
    EXPECT_EQ(state().podcastLimit, 32);
    manager().setAudioType(AudioType::podcast);
    manager().incrementLimit(16);
    EXPECT_EQ(state().podcastLimit, 48);
}

TEST_F(SearchManagerTest, RadioFiltersReachTheDirectoryAsItsWords) {
    manager().setAudioType(AudioType::radio);
    manager().setCountry(DirectoryCountry::bosniaAndHerzegovina);
    manager().setLanguage(Languages::westernFrisian());
    manager().setTag(RadioTagRecord{u"jazz"_s, 12});
    // All three filters are set at once, and calls 0, 1 and 2 follow the order of the types here.
    // None of these runs is answered; each later one simply takes over.
    for (SearchType type :
         {SearchType::radioCountry, SearchType::radioLanguage, SearchType::radioTag}) {
        manager().setSearchType(type);
        search();
    }
    ASSERT_EQ(sources->calls.size(), 3);
    EXPECT_EQ(sources->calls[0].country, u"Bosnia And Herzegovina"_s);
    EXPECT_EQ(sources->calls[1].language, u"western frisian"_s);
    EXPECT_EQ(sources->calls[2].tag, u"jazz"_s);
    EXPECT_EQ(sources->calls[2].limit, 64);

    // Country and language survive the change of audio type and serve both kinds of search. The
    // podcast source gets them as codes, "ba" and "fy", where the station directory got names, the
    // language name in lower case.
    manager().setAudioType(AudioType::podcast);
    manager().setPodcastGenre(PodcastGenre::music);
    search();
    EXPECT_EQ(sources->calls[3].kind, u"podcast"_s);
    EXPECT_EQ(sources->calls[3].country, u"ba"_s);
    EXPECT_EQ(sources->calls[3].language, u"fy"_s);
    EXPECT_EQ(sources->calls[3].genre, PodcastGenre::music);
    EXPECT_EQ(sources->calls[3].limit, 32);
}

TEST_F(SearchManagerTest, NameSearchWithoutQueryAsksButStoresNone) {
    manager().setAudioType(AudioType::radio);
    for (const std::optional<QString>& query :
         {std::optional<QString>(), std::optional<QString>(u""_s)}) {
        manager().setSearchQuery(query);
        search();
        // Radio sends the request even without a query, unlike the library. The 4 stations are
        // then thrown away, so the result stays null, but the run still ends its loading state.
        sources->stations.last().complete(searchStations(4));
        settle();
        EXPECT_EQ(sources->calls.last().kind, u"radio"_s);
        EXPECT_FALSE(state().radioSearchResult);
        EXPECT_FALSE(state().isLoading);
    }
}

TEST_F(SearchManagerTest, ClearEmptiesOnlyTheCurrentSource) {
    manager().setAudioType(AudioType::local);
    manager().setSearchQuery(u"a"_s);
    search();
    sources->library.last().complete(searchLibraryResult(1, 0, 0, 0, 0));
    settle();
    manager().setAudioType(AudioType::podcast);
    search();
    sources->podcasts.last().complete(searchPodcastResult(2));
    settle();
    manager().setAudioType(AudioType::radio);
    search();
    sources->stations.last().complete(searchStations(1));
    settle();
    ASSERT_TRUE(state().localSearchResult && state().podcastSearchResult &&
                state().radioSearchResult);

    // An afresh run empties the current source at its start: this request is never answered, yet
    // the radio result is already gone.
    search(SearchChange::Run::afresh);
    EXPECT_FALSE(state().radioSearchResult);
    EXPECT_TRUE(state().localSearchResult);
    EXPECT_TRUE(state().podcastSearchResult);
}

TEST_F(SearchManagerTest, FailureBecomesTheErrorAndKeepsResults) {
    manager().setSearchQuery(u"news"_s);
    search();
    sources->podcasts.last().complete(searchPodcastResult(3));
    settle();
    const auto kept = state().podcastSearchResult;
    search();
    sources->podcasts.last().completeError(
        std::make_exception_ptr(std::runtime_error("not successful")));
    settle();
    ASSERT_TRUE(state().error);
    EXPECT_EQ(state().error->text, u"not successful"_s);
    EXPECT_TRUE(state().stackTrace);
    EXPECT_EQ(state().podcastSearchResult, kept);
}

TEST_F(SearchManagerTest, PagingStopsAfterAShortAnswerOrAtTheCapUntilTheQueryChanges) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    search();
    sources->stations.last().complete(searchStations(64));
    settle();
    EXPECT_TRUE(manager().canLoadMore());
    // loadMore raises the limit and searches again for the whole list, 64 + 16 = 80, instead of
    // asking for the next 16 only.
    startFuture(manager().loadMore(16));
    settle();
    EXPECT_EQ(sources->calls.last().limit, 80);
    sources->stations.last().complete(searchStations(70));  // fewer than asked: the end
    settle();
    EXPECT_FALSE(manager().canLoadMore());
    const int asked = sources->calls.size();
    // After the short answer this call does nothing: no request goes out, and the limit stays at
    // 80 rather than growing to 96.
    startFuture(manager().loadMore(16));
    settle();
    EXPECT_EQ(sources->calls.size(), asked);
    EXPECT_EQ(state().radioLimit, 80);

    manager().setSearchQuery(u"b"_s);  // a new query opens it again
    EXPECT_TRUE(manager().canLoadMore());

    // Podcasts: the directory gives 80 at most.
    manager().setAudioType(AudioType::podcast);
    search();
    sources->podcasts.last().complete(searchPodcastResult(32));
    settle();
    // The limits asked for are 48, 64 and 80. Each answer is full, so the short-answer rule never
    // applies and only the cap of 80 can close paging after the third.
    for (int i = 0; i < 3; ++i) {
        startFuture(manager().loadMore(16));
        settle();
        const int asked = sources->calls.last().limit;
        sources->podcasts.last().complete(searchPodcastResult(std::min(asked, 80)));
        settle();
    }
    EXPECT_EQ(state().podcastLimit, 80);
    EXPECT_FALSE(manager().canLoadMore());

    manager().setAudioType(AudioType::local);
    EXPECT_FALSE(manager().canLoadMore());
}

TEST_F(SearchManagerTest, KeptTenSecondsAfterTheLastWatcher) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"kept"_s);
    search();
    sources->stations.last().complete(searchStations(2));
    settle();
    watch.reset();
    settle();
    clock.advance(9s);
    settle();
    EXPECT_EQ(state().searchQuery, u"kept"_s);  // a page back within 10 s finds its results
    EXPECT_TRUE(state().radioSearchResult);

    watch.reset();
    settle();
    clock.advance(10s);
    settle();
    // Has to come before state(), which would create a new manager and make this check fail.
    EXPECT_FALSE(scope->contains(searchManagerProvider));
    EXPECT_FALSE(state().searchQuery);  // a fresh state
    EXPECT_FALSE(state().radioSearchResult);
}

TEST_F(SearchManagerTest, ManagerDroppedWhileSearchingIsNotTouched) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"gone"_s);
    auto running = search();
    watch.reset();
    settle();
    clock.advance(10s);
    settle();
    // The request is still open and the manager is gone, so the answer below comes to a run
    // without an owner. It must end its future without writing to the destroyed manager.
    ASSERT_FALSE(scope->contains(searchManagerProvider));
    sources->stations.last().complete(searchStations(1));
    settle();
    EXPECT_TRUE(running.isCompleted());
}

TEST_F(SearchManagerTest, RadioNameSearchChangesNoStateAndPassesErrorsOn) {
    manager().setAudioType(AudioType::radio);
    manager().incrementRadioLimit(6);
    // A copy and not a reference, because state() returns the live state, which would compare
    // equal to itself.
    const SearchState before = state();
    auto found = startFuture(manager().radioNameSearch(u"fm"_s));
    settle();
    EXPECT_EQ(sources->calls.last().name, u"fm"_s);
    EXPECT_EQ(sources->calls.last().limit, 70);
    // The generation stays at 0, so this request does not count as a newer run.
    EXPECT_EQ(manager().generation(), 0);
    sources->stations.last().complete(searchStations(2));
    EXPECT_EQ(awaitSync(toTask(found))->size(), 2);
    EXPECT_EQ(state(), before);

    auto failing = startFuture(manager().radioNameSearch(u"x"_s));
    settle();
    sources->stations.last().completeError(std::make_exception_ptr(std::runtime_error("down")));
    EXPECT_THROW(awaitSync(toTask(failing)), std::runtime_error);
}

// A stored result is kept as the search keeps results, but given to the page only while it
// answers what the fields ask now: more of the same still does, other words or filters do not
// until their answer comes.
TEST_F(SearchManagerTest, AResultIsShownOnlyForTheRequestItAnswers) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"jazz"_s);
    search();
    sources->stations.last().complete(searchStations(2));
    settle();
    ASSERT_TRUE(state().shownRadioResult());
    // A higher limit asks for more of the same, from 64 to 80, so the 2 stations still answer the
    // fields.
    manager().incrementRadioLimit(16);
    EXPECT_TRUE(state().shownRadioResult());
    manager().setSearchQuery(u"rock"_s);
    EXPECT_FALSE(state().shownRadioResult());
    EXPECT_TRUE(state().radioSearchResult);
    manager().setSearchQuery(u"jazz"_s);
    EXPECT_TRUE(state().shownRadioResult());
    manager().setSearchType(SearchType::radioTag);
    EXPECT_FALSE(state().shownRadioResult());

    manager().setAudioType(AudioType::podcast);
    manager().setSearchQuery(std::nullopt);
    search();
    sources->podcasts.last().complete(searchPodcastResult(3));
    settle();
    ASSERT_TRUE(state().shownPodcastResult());
    manager().setPodcastGenre(PodcastGenre::news);
    EXPECT_FALSE(state().shownPodcastResult());

    // The library: one answer for every chip; the empty text asks nothing and finds nothing.
    manager().setAudioType(AudioType::local);
    manager().setSearchQuery(u"a"_s);
    search();
    sources->library.last().complete(searchLibraryResult(1, 1, 0, 0, 0));
    settle();
    manager().setSearchType(SearchType::localAlbum);
    EXPECT_TRUE(state().shownLocalResult());
    const int asked = int(sources->calls.size());
    manager().setSearchQuery(u""_s);
    EXPECT_FALSE(state().shownLocalResult());
    search();
    EXPECT_EQ(sources->calls.size(), asked);
    ASSERT_TRUE(state().shownLocalResult());
    EXPECT_TRUE(state().shownLocalResult()->titleIds.isEmpty());
}

TEST_F(SearchManagerTest, EqualityComparesResultsByIdentity) {
    SearchState a;
    a.localSearchResult = std::make_shared<const LocalSearchResult>();
    SearchState b = a;
    EXPECT_EQ(a, b);
    b.localSearchResult = std::make_shared<const LocalSearchResult>();
    EXPECT_NE(a, b);  // equal content, another result
    SearchState c = a;
    c.searchTypes = {SearchType::podcastTitle};
    // searchTypes takes no part in the comparison, so two states that differ only there are equal.
    EXPECT_EQ(a, c);
    SearchStatePatch clear;
    // A patch field has three cases: left alone it keeps the old value, an empty optional clears
    // it, and a value replaces it. Hence "q" survives the empty patch and goes with clear.
    clear.searchQuery = std::optional<QString>();
    SearchState d = a.copyWith(SearchStatePatch{.searchQuery = u"q"_s});
    EXPECT_EQ(d.searchQuery, u"q"_s);
    EXPECT_FALSE(d.copyWith(clear).searchQuery);
    EXPECT_EQ(d.copyWith(SearchStatePatch{}).searchQuery, u"q"_s);
}

}  // namespace
