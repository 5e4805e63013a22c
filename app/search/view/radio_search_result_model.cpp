/*
 * Holds the stations that can be identified by uuid and marks the one the player is on. Tiles read
 * the station and the player's state by row.
 */
#include "search/view/radio_search_result_model.h"

void RadioSearchResultModel::setStations(const QList<Audio>& stations) {
    beginResetModel();
    stations_.clear();
    for (const Audio& s : stations) {
        // Skipped stations shift the rows: if the second of three has no uuid, the third becomes
        // row 1.
        if (s.uuid() && !s.uuid()->isEmpty()) stations_.append(s);
    }
    endResetModel();
}

void RadioSearchResultModel::setCurrent(const std::optional<QString>& currentUuid, bool playing) {
    if (current_ == currentUuid && playing_ == playing) return;
    current_ = currentUuid;
    playing_ = playing;
    // The whole range is announced, which covers both the old and the new current row. An empty
    // list has no valid index to announce.
    if (!stations_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(stations_.size()) - 1));
}

bool RadioSearchResultModel::isCurrent(int row) const {
    // Without a current uuid no row matches. The row must be in range.
    return current_ && stations_.at(row).uuid() == current_;
}

int RadioSearchResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(stations_.size());
}

QVariant RadioSearchResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= stations_.size()) return {};
    const Audio& s = stations_.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return s.title().value_or(QString());
        case uuidRole:
            return s.uuid().value_or(QString());
        default:
            return {};
    }
}
