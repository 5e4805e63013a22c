/*
 * Holds the episodes of a list, an optional loading row after them, and how far each episode is
 * expanded. setEpisodes() compares the new list with the old one and reports appended pages as row
 * insertions, resetting only when the existing rows differ. Expansion is stored by URL and not by
 * row, so it survives a reset. Changing it emits no signal, so the caller has to update the view.
 */
#include "podcasts/view/podcast_episode_list_model.h"

namespace {

// Identifies an episode by URL, else by path; episodes with neither share the empty key and count
// as equal.
QString podcastEpisodeRowKey(const Audio& episode) {
    return episode.url().value_or(episode.path().value_or(QString()));
}

}  // namespace

PodcastEpisodeListModel::PodcastEpisodeListModel(QObject* parent) : QAbstractListModel(parent) {}

// Returns whether rows were added, removed or reset; refreshed records alone give false and emit
// no signal. Going from 20 to 40 episodes with more to come removes the loading row at 20, inserts
// rows 20 to 39 and adds a loading row at 40.
bool PodcastEpisodeListModel::setEpisodes(QList<Audio> episodes, bool hasMore) {
    const qsizetype oldCount = episodes_.size();
    bool samePrefix = episodes.size() >= oldCount;
    for (qsizetype i = 0; samePrefix && i < oldCount; ++i)
        samePrefix = podcastEpisodeRowKey(episodes.at(i)) == podcastEpisodeRowKey(episodes_.at(i));
    if (!samePrefix) {
        beginResetModel();
        episodes_ = std::move(episodes);
        hasMore_ = hasMore;
        reindex();
        endResetModel();
        return true;
    }
    bool changed = false;
    // The records may be new copies (a recompute) with the same episodes: keep them current.
    for (qsizetype i = 0; i < oldCount; ++i) episodes_[i] = episodes.at(i);
    // The loading row occupies the index where the new episodes go, so it has to leave first.
    if (hasMore_ && (!hasMore || episodes.size() > oldCount)) {
        beginRemoveRows({}, int(oldCount), int(oldCount));
        hasMore_ = false;
        endRemoveRows();
        changed = true;
    }
    if (episodes.size() > oldCount) {
        beginInsertRows({}, int(oldCount), int(episodes.size() - 1));
        for (qsizetype i = oldCount; i < episodes.size(); ++i) episodes_.append(episodes.at(i));
        // Runs before endInsertRows(), so views that react to the signal already find the new URLs
        // in rows_.
        reindex();
        endInsertRows();
        changed = true;
    }
    if (hasMore && !hasMore_) {
        beginInsertRows({}, int(episodes_.size()), int(episodes_.size()));
        hasMore_ = true;
        endInsertRows();
        changed = true;
    }
    return changed;
}

void PodcastEpisodeListModel::reindex() {
    rows_.clear();
    rows_.reserve(episodes_.size());
    for (int i = 0; i < episodes_.size(); ++i) {
        // Episodes without a URL are not indexed; for a repeated URL the last row wins.
        if (const auto& url = episodes_.at(i).url()) rows_.insert(*url, i);
    }
}

// Returns null for the loading row and for rows out of range. The pointer leads into episodes_, so
// do not keep it across setEpisodes().
const Audio* PodcastEpisodeListModel::episodeAt(int row) const {
    if (row < 0 || row >= episodes_.size()) return nullptr;
    return &episodes_.at(row);
}

void PodcastEpisodeListModel::setExpanded(const QString& url, bool expanded) {
    if (expanded) {
        expanded_.insert(url);
    } else {
        expanded_.remove(url);
    }
}

double PodcastEpisodeListModel::expansion(const QString& url) const {
    return expansion_.value(url, 0.0);
}

void PodcastEpisodeListModel::setExpansion(const QString& url, double value) {
    // Closed episodes are removed, so the map holds only those at least partly open.
    if (value <= 0) {
        expansion_.remove(url);
    } else {
        expansion_.insert(url, value);
    }
}

// Skips URLs that are not in the current list, though their values stay stored: 1.0 and 0.25 for
// listed episodes plus 1.0 for an absent one give 1.25.
double PodcastEpisodeListModel::expansionSum() const {
    double sum = 0;
    for (auto it = expansion_.cbegin(); it != expansion_.cend(); ++it)
        if (rows_.contains(it.key())) sum += it.value();
    return sum;
}

int PodcastEpisodeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(episodes_.size()) + (hasMore_ ? 1 : 0);
}

QVariant PodcastEpisodeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // Answered before the episode lookup, because the loading row has no episode and returns
    // nothing for the other roles.
    if (role == LoadingRole) return isLoadingRow(index.row());
    const Audio* episode = episodeAt(index.row());
    if (!episode) return {};
    if (role == Qt::DisplayRole) return episode->title().value_or(QString());
    if (role == AudioRole) return QVariant::fromValue(*episode);
    return {};
}
