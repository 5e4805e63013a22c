// The filters under and beside the field: the library chips, the location filters, the tag field
// and the genre chips.
#include "search_page_fixture.h"

namespace {

TEST_F(SearchPageTest, LibraryChipsCountMatchesAndAChosenChipIsKept) {
    manager().setAudioType(AudioType::local);
    openPage();
    SearchState s = state();
    // Before any answer the chips carry bare names; with a result each gets its count, also "(0)".
    // They stand in the order titles, artists, albums, which is not the order in which the manager
    // looks for a group with matches.
    const QStringList bare = SearchTypeFilterBar::labels(s, AppLocalizations::of());
    EXPECT_EQ(bare,
              (QStringList{u"Titles"_s, u"Artists"_s, u"Albums"_s, u"Genres"_s, u"Playlists"_s}));

    manager().setSearchQuery(u"x"_s);
    startFuture(manager().apply({}));
    settle();
    LocalSearchResult result;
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
    // Choosing a chip starts a new run, whose request is the one completed next. Its 3 titles
    // would move a plain search to localTitle; a type chosen by hand stays on the albums.
    bar->panel()->chips()[2]->click();  // Albums
    settle();
    EXPECT_EQ(state().searchType, SearchType::localAlbum);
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
    struct Counts {
        int titles, artists, albums, genres, playlists;
    };
    // From all zeros to five digits, so the same five chips need very different widths.
    const Counts table[] = {{0, 0, 0, 0, 0},           {3, 1, 1, 1, 0},
                            {42, 7, 12, 3, 2},         {300, 41, 57, 12, 4},
                            {1234, 456, 789, 101, 23}, {12345, 6789, 4321, 987, 654}};
    for (const Counts& c : table) {
        LocalSearchResult result;
        for (int i = 0; i < c.titles; ++i) {
            result.titleIds << i;
            sources->titles.insert(i, Audio(AudioData{.path = u"/o/"_s + QString::number(i)}));
        }
        for (int i = 0; i < c.albums; ++i) result.albums << i;
        for (int i = 0; i < c.artists; ++i) result.artists << u"o"_s + QString::number(i);
        for (int i = 0; i < c.genres; ++i) result.genres << u"g"_s + QString::number(i);
        for (int i = 0; i < c.playlists; ++i) result.playlists << u"p"_s + QString::number(i);
        // The title counts differ in every row, so each row has a query of its own ("o0", "o3",
        // "o42").
        manager().setSearchQuery(u"o"_s + QString::number(c.titles));
        startFuture(manager().apply({.run = SearchChange::Run::keepingType}));
        settle();
        sources->library.last().complete(result);
        settle();
        auto* panel = page->searchTypeFilterBar()->panel();
        ASSERT_TRUE(panel);
        // The width the chips need themselves, read from their container; the panel's width is
        // what they are given.
        const int chips = panel->chips().first()->parentWidget()->minimumSizeHint().width();
        // The arrows show exactly when the chips do not fit, and stay as they are when nothing
        // changes; the loop that crashed lived within a few pixels of that edge.
        const auto check = [&](int width) {
            SCOPED_TRACE(testing::Message()
                         << c.titles << " titles, chips " << chips << " px, page " << width);
            page->resize(width, 700);
            settle();
            const bool shown = panel->arrowsShown();
            EXPECT_EQ(shown, chips > panel->width());
            EXPECT_LE(panel->width(), page->width());
            // A second settle without any change in between: a row that switches back and forth
            // would show another value here.
            settle();
            EXPECT_EQ(panel->arrowsShown(), shown);
            return shown;
        };
        std::optional<bool> before;
        QList<int> edges;
        // A coarse pass in steps of 20 px notes the first width after each change of the arrows,
        // which leaves the exact edge somewhere in the last step.
        for (int width = 300; width <= 1100; width += 20) {
            const bool shown = check(width);
            if (before && *before != shown) edges << width;
            before = shown;
        }
        for (const int edge : edges) {
            // Then pixel by pixel over that step. If the arrows changed between 600 and 620, edge
            // is 620 and the widths 599 to 619 are tried; 620 itself was checked in the first
            // pass.
            for (int width = edge - 21; width < edge; ++width) check(width);
        }
        // Stops at the first failing row, so its messages are not buried under those of the next
        // ones.
        if (HasFailure()) return;
    }
}

TEST_F(SearchPageTest, PodcastPrefixAndBothLocationFilters) {
    // Starts from no country, so the prefix has to show its no-country flag until one is chosen
    // below.
    manager().setCountry(std::nullopt);
    openPage();
    auto* prefix = page->input()->findChild<PodcastSearchInputPrefix*>();
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->toolTip(), u"Country"_s);
    EXPECT_TRUE(prefix->text().contains(PodcastSearchInputPrefix::noCountryFlag));
    // The typed text starts after the flag, not under it, also once the flag grows.
    const auto textClearsTheFlag = [&] {
        QLineEdit* field = page->input()->textField();
        field->setCursorPosition(0);
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() >
               prefix->geometry().right();
    };
    EXPECT_TRUE(textClearsTheFlag());
    QFont larger = prefix->font();
    larger.setPixelSize(40);
    prefix->setFont(larger);
    settle();
    EXPECT_TRUE(textClearsTheFlag());
    // Opening the page has started a search by itself; answering it puts results in place, so that
    // their removal by the country choice can be seen.
    sources->podcasts.last().complete(searchPodcasts(3));
    settle();

    // Without the Podcast Index directory: countries, and a new country clears the results.
    {
        LocationFilter filter(*scope);
        EXPECT_FALSE(filter.isLanguagePicker());
        LocationFilter::chooseCountry(*scope, nullptr, int(DirectoryCountry::japan));
        settle();
        EXPECT_EQ(state().country, DirectoryCountry::japan);
        EXPECT_FALSE(state().podcastSearchResult);
        EXPECT_EQ(settings->getString(PreferenceKeys::lastCountryCode), u"jp"_s);
        EXPECT_FALSE(prefix->text().contains(PodcastSearchInputPrefix::noCountryFlag));
    }
    // Answers the search for Japan, so there is a result again for the language part to keep.
    sources->podcasts.last().complete(searchPodcasts(3));
    settle();

    // With it: languages, and the old results stay while searching.
    set(PreferenceKeys::usePodcastIndex, true);
    LocationFilter filter(*scope);
    EXPECT_TRUE(filter.isLanguagePicker());
    LocationFilter::chooseLanguage(*scope, nullptr, u"de"_s);
    settle();
    EXPECT_EQ(state().language->name, u"German"_s);
    EXPECT_TRUE(state().podcastSearchResult);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(settings->getString(PreferenceKeys::lastLanguageCode), u"de"_s);
    EXPECT_EQ(sources->calls.last().language, u"de"_s);
    // Built after the preference was set, so it shows the language side from the start.
    PodcastSearchInputPrefix again(*scope);
    EXPECT_EQ(again.toolTip(), u"Language"_s);
}

TEST_F(SearchPageTest, TheTagFieldOffersFavouritesFirstAndSearchesByTheChosenTag) {
    const QList<RadioTagRecord> tags{{u"rock"_s, 9}, {u"jazz"_s, 5}, {u"pop"_s, 3}};
    // Favourites move to the front but keep the order of the tag list, not that of the favourites:
    // asked with pop, jazz the result is jazz, pop and then rock.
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
    field->setTags(tags);
    // The match ignores case, so "JA" leaves jazz as the only option.
    QTest::keyClicks(edit, u"JA"_s);
    QCoreApplication::processEvents();
    ASSERT_EQ(field->shownTags(), (QList<RadioTagRecord>{{u"jazz"_s, 5}}));
    // Index 0 counts in the shown options, not in the full tag list, where rock is first.
    Q_EMIT field->field()->optionChosen(0);
    settle();
    EXPECT_EQ(state().tag, (RadioTagRecord{u"jazz"_s, 5}));
    EXPECT_EQ(sources->calls.last().tag, u"jazz"_s);
    EXPECT_EQ(edit->text(), u"jazz"_s);
}

TEST_F(SearchPageTest, GenreChipAsksForTheChartsEvenWithTextInTheField) {
    manager().setSearchQuery(u"old text"_s);
    openPage();
    auto* bar = page->podcastFilterBar();
    ASSERT_TRUE(bar);
    settle();
    ASSERT_EQ(bar->shown(), SliverPodcastFilterBar::Shown::chips);
    ASSERT_EQ(bar->panel()->chips().size(), 3);
    // The third chip is news. Choosing it drops the query from the state and from the request, so
    // the genre alone is asked for, while the text in the field is left as it was.
    bar->panel()->chips()[2]->click();
    settle();
    EXPECT_FALSE(state().searchQuery);
    EXPECT_EQ(state().podcastGenre, PodcastGenre::news);
    EXPECT_EQ(sources->calls.last().genre, PodcastGenre::news);
    EXPECT_FALSE(sources->calls.last().query);
    EXPECT_EQ(page->input()->textField()->text(), u"old text"_s);
}

}  // namespace
