// The radio directory's results: empty states, columns, paging and the stations' tags.
#include "search_page_fixture.h"

namespace {

// The view is fed with states directly, without page, manager or search, so each row tests only
// how a state is turned into a list, a hint or a message.
TEST_F(SearchPageTest, RadioEmptyStates) {
    struct Row {
        const char* name;
        std::optional<QString> query;
        std::optional<QList<Audio>> result;
        bool loading;
        SliverRadioSearchResults::Shown expected;
    };
    // A station without a uuid is not listed, so this result is present and yet has nothing to
    // show.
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
        // Ties the result to the request it answers, as a result that answers another request is
        // not shown. It is taken after the type and the query are set, because the request is made
        // from them.
        s.radioAnswers = s.request(AudioType::radio);
        s.isLoading = row.loading;
        results.setSearchState(s);
        EXPECT_EQ(results.shown(), row.expected);
        // The hint names the search type, so for radioName it reads "Search Name".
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
    // Two stations go in, and only the one with a uuid becomes a row.
    EXPECT_EQ(results.resultModel()->rowCount(), 1);
}

// The widths 500, 900 and 1300 give none, two and four extra columns: first bit rate and codec,
// then clicks and language as well.
TEST_F(SearchPageTest, StationTileColumnsGrowWithTheWidth) {
    AudioData data;
    data.audioType = AudioType::radio;
    data.uuid = u"u"_s;
    data.bitRate = 128;
    data.codec = u"MP3"_s;
    // Zero clicks counts as not known: the column reads "Unknown", not "0 clicks".
    data.clicks = 0;
    data.language = u"de,en"_s;
    const Audio station(data);
    const AppLocalizations& l10n = AppLocalizations::of();
    EXPECT_EQ(RadioSearchResultTile::extraColumns(station, 500, l10n), QStringList{});
    EXPECT_EQ(RadioSearchResultTile::extraColumns(station, 900, l10n),
              (QStringList{u"128 kbps"_s, u"MP3"_s}));
    EXPECT_EQ(RadioSearchResultTile::extraColumns(station, 1300, l10n),
              (QStringList{u"128 kbps"_s, u"MP3"_s, u"Unknown"_s, u"de, en"_s}));
    // Only the clicks are set. The missing values read "Unknown" and keep their places, so the
    // columns of different stations stay in line.
    AudioData bare;
    bare.uuid = u"b"_s;
    bare.clicks = 12;
    EXPECT_EQ(RadioSearchResultTile::extraColumns(Audio(bare), 1300, l10n),
              (QStringList{u"Unknown"_s, u"Unknown"_s, u"12 clicks"_s, u"Unknown"_s}));
    // Without tags the line falls back to the word for a station.
    EXPECT_EQ(RadioSearchResultTile::tagLine(Audio(bare), l10n), u"Station"_s);
}

// The limit goes from 64 to 80 to 104, and stays there once an answer is shorter than what was
// asked.
TEST_F(SearchPageTest, ScrollingToTheEndAsksForMoreUntilTheEnd) {
    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage(900);
    startFuture(manager().apply({}));
    settle();
    // As many as the starting limit of 64, so the directory may have more and the paging stays
    // open.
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
    EXPECT_EQ(sources->calls.last().limit, 80);

    // A gesture starting beyond 60 % and ending at the bottom: +8 and +16.
    sources->stations.last().complete(searchPageStations(80));
    settle();
    // 7/10 is 70 %, past the 60 % mark, and the jump to the end belongs to the same gesture: 80 +
    // 8 + 16 = 104.
    bar->setValue(bar->maximum() * 7 / 10);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(state().radioLimit, 104);

    // A short answer ends the paging for this query.
    sources->stations.last().complete(searchPageStations(90));
    settle();
    // 90 stations came for a limit of 104, so there are no more. The count is kept to show that
    // another trip to the top and back asks nothing.
    const int asked = sources->calls.size();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    clock.advance(SearchPaging::restDelay);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    clock.advance(SearchPaging::restDelay);
    settle();
    EXPECT_EQ(sources->calls.size(), asked);
    EXPECT_EQ(state().radioLimit, 104);
}

TEST_F(SearchPageTest, AStationsFirstTwoTagsEachSearchByTheWholeTag) {
    // The tags go through the search port, which is this manager.
    ServiceRegistry::instance().registerInstance<SearchPort>(
        std::make_shared<SearchPortForwarder>(*scope));
    // 26 characters. The line shows the first 19 and an ellipsis, while the search must use the
    // whole tag.
    const QString longTag = u"progressive-psychedelic-xx"_s;  // past 20 characters
    AudioData data;
    data.audioType = AudioType::radio;
    data.uuid = u"t"_s;
    data.title = u"Tagged"_s;
    data.radioTags = longTag + u",jazz,pop"_s;
    const Audio station(data);
    const AppLocalizations& l10n = AppLocalizations::of();
    // The third tag, pop, is left out: a tile offers two.
    EXPECT_EQ(RadioSearchResultTile::tags(station), (QStringList{longTag, u"jazz"_s}));
    EXPECT_EQ(RadioSearchResultTile::tagLine(station, l10n), longTag.left(19) + u"… · jazz"_s);

    manager().setAudioType(AudioType::radio);
    manager().setSearchQuery(u"a"_s);
    openPage();
    // The first settle lets the search send its request, so that last() is the new one. The second
    // lets the answer reach the list.
    const auto answer = [this, &station] {
        settle();
        sources->stations.last().complete(QList<Audio>{station});
        settle();
    };
    startFuture(manager().apply({}));
    answer();
    SliverRadioSearchResults* results = page->radioResults();
    // The rectangles are used as click positions in the list's viewport, for row 0.
    QList<QRect> tags = results->tagRects(0);
    ASSERT_EQ(tags.size(), 2);
    EXPECT_LT(tags[0].right() + 10, tags[1].left());  // the separator between them

    // Beside the tags the line belongs to the tile: it plays.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      QPoint(tags[1].right() + 40, tags[1].center().y()));
    EXPECT_EQ(plays->plays, QStringList{u"AudioPageType.radio:t"_s});
    // The click beside the tags played the station and left the search as it was.
    EXPECT_EQ(state().searchType, SearchType::radioName);

    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, tags[0].center());
    settle();
    // A tapped tag comes without a station count from the directory, and its record gets 1.
    EXPECT_EQ(state().tag, (RadioTagRecord{longTag, 1}));
    EXPECT_EQ(state().searchType, SearchType::radioTag);
    ASSERT_EQ(sources->calls.last().kind, u"radio"_s);
    EXPECT_EQ(sources->calls.last().tag, longTag);
    auto* field = qobject_cast<TagAutoCompleteWithSuffix*>(page->input()->content());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->field()->lineEdit()->text(), longTag);

    // Already on the tag search, the field follows the next tapped tag.
    answer();
    // Read again, because the new answer has filled the list anew since the last click.
    tags = results->tagRects(0);
    ASSERT_EQ(tags.size(), 2);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, tags[1].center());
    settle();
    EXPECT_EQ(sources->calls.last().tag, u"jazz"_s);
    // The same widget as before: a second tag changes the text in the field and does not build a
    // new one.
    EXPECT_EQ(page->input()->content(), field);
    EXPECT_EQ(field->field()->lineEdit()->text(), u"jazz"_s);
    // Still the one play from the click beside the tags, so neither tag click played the station.
    EXPECT_EQ(plays->plays.size(), 1);
}

}  // namespace
