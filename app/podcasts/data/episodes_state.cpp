/*
 * Works out what an episode list shows from the loaded episodes, the user's fields and the outside
 * inputs. compute() keeps the episodes that passes() accepts, in the order given, and cuts the
 * page from their front. Nothing is remembered between calls.
 */
#include "podcasts/data/episodes_state.h"

#include <algorithm>
#include <chrono>

namespace {

bool episodesSearchMatches(const Audio& episode, const EpisodesFields& fields) {
    // Trimming serves only the test for a blank query; the search below uses the text as typed,
    // spaces included.
    if (!fields.searchQuery || fields.searchQuery->trimmed().isEmpty()) return true;
    const std::optional<QString>& text = fields.filter == PodcastEpisodeFilter::title
                                             ? episode.title()
                                             : episode.episodeDescription();
    return text && text->contains(*fields.searchQuery, Qt::CaseInsensitive);
}

// Hides played-out episodes, and those without a duration, which cannot be told apart.
bool episodesUpdateMatches(const Audio& episode, const EpisodesInputs& inputs) {
    if (!episode.url() || !episode.durationMs()) return false;
    const auto position = inputs.lastPositions.constFind(*episode.url());
    // An episode without a saved position counts as not played and stays listed.
    if (position == inputs.lastPositions.cend()) return true;
    const qint64 positionMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(*position).count();
    // Only a position equal to the duration to the millisecond hides the episode: 1799999 of
    // 1800000 ms still passes.
    return positionMs != static_cast<qint64>(*episode.durationMs());
}

}  // namespace

bool EpisodesState::passes(const Audio& episode, const EpisodesFields& fields,
                           const EpisodesInputs& inputs) {
    if (!episodesSearchMatches(episode, fields)) return false;
    if (inputs.updatesOnly && !episodesUpdateMatches(episode, inputs)) return false;
    // With no hasDownload function set, no episode passes; calling an empty std::function would
    // throw.
    if (inputs.downloadsOnly && !(inputs.hasDownload && inputs.hasDownload(episode))) return false;
    return true;
}

EpisodesState EpisodesState::compute(const QList<Audio>& episodes, const EpisodesFields& fields,
                                     const EpisodesInputs& inputs) {
    EpisodesState state;
    // Must be true whenever passes() could reject an episode, or that filter is skipped.
    const bool filtering = inputs.updatesOnly || inputs.downloadsOnly ||
                           (fields.searchQuery && !fields.searchQuery->trimmed().isEmpty());
    if (filtering) {
        for (const Audio& episode : episodes)
            if (passes(episode, fields, inputs)) state.filteredEpisodes.append(episode);
    } else {
        state.filteredEpisodes = episodes;  // shares the loaded list
    }
    state.filteredCount = state.filteredEpisodes.size();
    state.displayedCount = fields.displayedCount;
    // first() needs a count within the list. With 30 episodes and a displayedCount of 50, 30 are
    // shown, hasMore is false and displayedCount stays 50.
    state.episodes = state.filteredEpisodes.first(
        std::clamp<qsizetype>(fields.displayedCount, 0, state.filteredCount));
    state.hasMore = fields.displayedCount < state.filteredCount;
    state.order = fields.order.value_or(AudioSortOrder::descending);
    state.showSearch = fields.showSearch;
    state.searchQuery = fields.searchQuery;
    state.filter = fields.filter;
    return state;
}

// An empty argument keeps the old value. Nothing is recomputed, so a caller that changes episodes
// must pass a fitting hasMore itself.
EpisodesState EpisodesState::copyWith(std::optional<QList<Audio>> episodes,
                                      std::optional<int> displayedCount,
                                      std::optional<bool> hasMore,
                                      std::optional<bool> showSearch) const {
    EpisodesState next = *this;
    if (episodes) next.episodes = std::move(*episodes);
    if (displayedCount) next.displayedCount = *displayedCount;
    if (hasMore) next.hasMore = *hasMore;
    if (showSearch) next.showSearch = *showSearch;
    return next;
}
