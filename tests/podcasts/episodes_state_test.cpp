/*
 * Feeds EpisodesState::compute with lists built in memory and checks the filtered list, the page
 * cut from it and the fields copied into the result. The helpers derive an episode's URL, title
 * and date from one number, so a case can name episodes by number alone. A table of cases covers
 * filters and paging, and a second test covers the fields that pass straight through.
 */
#include "podcasts/data/episodes_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Episode i lies i days before one fixed instant, so a higher number is an older episode. The
// download and position cases look episodes up by the URL built here, so its form must stay in
// step with theirs.
Audio episodesStateEpisode(int i, std::optional<double> durationMs = 60000.0,
                           std::optional<QString> description = std::nullopt) {
    // The cast to qint64 comes before the multiplication: 25 days are already 2160000000 ms, more
    // than an int holds, and the list runs to 60.
    return Audio({.url = u"https://media.test/%1.mp3"_s.arg(i),
                  .audioType = AudioType::podcast,
                  .title = u"Episode %1"_s.arg(i),
                  .durationMs = durationMs,
                  .feedUrl = u"https://feed.test/rss"_s,
                  .episodeDescription = std::move(description),
                  .publicationDate = 1700000000000 - qint64(i) * 86400000});
}

QList<Audio> episodesStateSixty() {
    QList<Audio> list;
    for (int i = 1; i <= 60; ++i) list.append(episodesStateEpisode(i));
    return list;
}

// A missing title becomes a dash, so the episode keeps its place in the compared list.
QStringList episodesStateTitles(const QList<Audio>& list) {
    QStringList titles;
    for (const Audio& a : list) titles.append(a.title().value_or(u"-"_s));
    return titles;
}

// One call of compute and its expected result. Across the table shown is the smaller of
// filteredCount and the requested count, and hasMore holds exactly when shown is below
// filteredCount: 60 filtered and 25 requested give 25 and true.
struct EpisodesStateCase {
    const char* name;
    QList<Audio> episodes;
    EpisodesFields fields;
    EpisodesInputs inputs;
    qsizetype filteredCount;
    qsizetype shown;
    bool hasMore;
    // The titles of the filtered episodes, when the case is about which ones pass.
    std::optional<QStringList> titles = std::nullopt;
};

// displayed is a total of episodes to show, not a page index: 50 stands for the first two pages of
// 25.
EpisodesFields episodesStateFields(int displayed, std::optional<QString> query = std::nullopt,
                                   PodcastEpisodeFilter filter = PodcastEpisodeFilter::title) {
    EpisodesFields fields;
    fields.displayedCount = displayed;
    fields.searchQuery = std::move(query);
    fields.filter = filter;
    return fields;
}

TEST(EpisodesStateTest, TheStateFunctionFiltersAndPages) {
    const QList<Audio> sixty = episodesStateSixty();

    // Played out (position equal to the duration in whole milliseconds, however many
    // microseconds more), half played, never played, without duration, without URL.
    const QList<Audio> progress = {
        episodesStateEpisode(1, 1000.0),
        episodesStateEpisode(2, 1000.0),
        episodesStateEpisode(3, 1000.0),
        episodesStateEpisode(4, std::nullopt),
        Audio({.audioType = AudioType::podcast, .title = u"No URL"_s, .durationMs = 5.0}),
        episodesStateEpisode(6, 2000.9)};
    // Positions are compared in whole milliseconds. Episode 1 at 1000400 us is cut to 1000 ms and
    // equals its duration, and episode 6 has 2000.9 cut to 2000, so both are hidden. Episode 2
    // stands at 500 of 1000 and episode 3 has no position, so these two stay.
    EpisodesInputs updates;
    updates.updatesOnly = true;
    updates.lastPositions = {{u"https://media.test/1.mp3"_s, 1000400us},
                             {u"https://media.test/2.mp3"_s, 500ms},
                             {u"https://media.test/4.mp3"_s, 10ms},
                             {u"https://media.test/6.mp3"_s, 2000ms}};

    // No title contains the word intro and only the first description does, in capitals, so the
    // same query finds nothing by title and one episode by description.
    const QList<Audio> described = {episodesStateEpisode(1, 1.0, u"An INTRO to it"_s),
                                    episodesStateEpisode(2, 1.0),
                                    episodesStateEpisode(3, 1.0, u"Outro"_s)};

    // A predicate that refuses every episode must give an empty list, not an unfiltered one.
    EpisodesInputs downloadsNotLoaded;
    downloadsNotLoaded.downloadsOnly = true;
    downloadsNotLoaded.hasDownload = [](const Audio&) { return false; };
    EpisodesInputs downloaded;
    downloaded.downloadsOnly = true;
    downloaded.hasDownload = [](const Audio& a) {
        return a.url() == u"https://media.test/7.mp3"_s || a.url() == u"https://media.test/9.mp3"_s;
    };

    // The query with mixed case matches Episode 1 and Episodes 10 to 19, which makes 11, fewer
    // than the 25 requested, so nothing more is left to show.
    const EpisodesStateCase cases[] = {
        {"first page", sixty, episodesStateFields(25), {}, 60, 25, true},
        {"second page", sixty, episodesStateFields(50), {}, 60, 50, true},
        {"last page", sixty, episodesStateFields(60), {}, 60, 60, false},
        {"page beyond the list", sixty, episodesStateFields(75), {}, 60, 60, false},
        {"three blanks filter nothing", sixty, episodesStateFields(25, u"   "_s), {}, 60, 25, true},
        {"search ignores case", sixty, episodesStateFields(25, u"ePiSoDe 1"_s), {}, 11, 11, false},
        {"search without match", sixty, episodesStateFields(25, u"nothing"_s), {}, 0, 0, false},
        {"title filter ignores descriptions",
         described,
         episodesStateFields(25, u"intro"_s),
         {},
         0,
         0,
         false},
        {"description filter skips an episode without one",
         described,
         episodesStateFields(25, u"intro"_s, PodcastEpisodeFilter::description),
         {},
         1,
         1,
         false,
         QStringList{u"Episode 1"_s}},
        {"description filter with blanks keeps all",
         described,
         episodesStateFields(25, u" "_s, PodcastEpisodeFilter::description),
         {},
         3,
         3,
         false},
        {"updates only hides played-out and undurated", progress, episodesStateFields(25), updates,
         2, 2, false, QStringList{u"Episode 2"_s, u"Episode 3"_s}},
        {"updates off shows them all", progress, episodesStateFields(25), {}, 6, 6, false},
        {"downloads only before the downloads load", sixty, episodesStateFields(25),
         downloadsNotLoaded, 0, 0, false},
        {"downloads only", sixty, episodesStateFields(25), downloaded, 2, 2, false,
         QStringList{u"Episode 7"_s, u"Episode 9"_s}},
        {"no episodes", {}, episodesStateFields(25), {}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EpisodesState state = EpisodesState::compute(c.episodes, c.fields, c.inputs);
        EXPECT_EQ(state.filteredCount, c.filteredCount);
        EXPECT_EQ(state.filteredEpisodes.size(), c.filteredCount);
        EXPECT_EQ(state.episodes.size(), c.shown);
        // The requested count comes back unclamped: a request for 75 of 60 episodes stays 75 while
        // 60 are shown.
        EXPECT_EQ(state.displayedCount, c.fields.displayedCount);
        EXPECT_EQ(state.hasMore, c.hasMore);
        if (c.titles) {
            EXPECT_EQ(episodesStateTitles(state.filteredEpisodes), *c.titles);
        }
        // The page is the head of the filtered list, in the loaded order.
        EXPECT_EQ(state.episodes, state.filteredEpisodes.first(state.episodes.size()));
    }
}

TEST(EpisodesStateTest, TheStateCopiesTheFieldsAndDefaultsToDescending) {
    EpisodesFields fields = episodesStateFields(25, u"x"_s, PodcastEpisodeFilter::description);
    fields.showSearch = true;
    // The order is not set before this call, so the result shows the default. The list is empty
    // because only the copied fields matter here.
    EpisodesState state = EpisodesState::compute({}, fields, {});
    EXPECT_EQ(state.order, AudioSortOrder::descending);
    EXPECT_TRUE(state.showSearch);
    EXPECT_EQ(state.searchQuery, u"x"_s);
    EXPECT_EQ(state.filter, PodcastEpisodeFilter::description);
    fields.order = AudioSortOrder::ascending;
    EXPECT_EQ(EpisodesState::compute({}, fields, {}).order, AudioSortOrder::ascending);
}

}  // namespace
