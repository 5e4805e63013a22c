#include "common/view/tiles/audio_tile_list_model.h"

AudioTileListModel::AudioTileListModel(QObject* parent) : QAbstractListModel(parent) {}

void AudioTileListModel::setAudios(QList<Audio> audios) {
    beginResetModel();
    audios_ = std::move(audios);
    rowsByKey_.clear();
    indexed_ = false;
    endResetModel();
}

int AudioTileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(audios_.size());
}

QVariant AudioTileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= audios_.size() || index.column() != 0) return {};
    const Audio& audio = audios_.at(index.row());
    switch (role) {
        case Qt::DisplayRole: return audio.title().value_or(QString());
        case AudioRole: return QVariant::fromValue(audio);
        default: return {};
    }
}

QList<int> AudioTileListModel::rowsOf(const std::optional<Audio>& audio) const {
    if (!audio) return {};
    if (!indexed_) {
        rowsByKey_.reserve(audios_.size());
        for (int i = 0; i < audios_.size(); ++i) rowsByKey_[audios_[i].identityKey()].append(i);
        indexed_ = true;
    }
    QList<int> rows = rowsByKey_.value(audio->identityKey());
    // The key agrees with == for every record the system builds; confirm anyway.
    rows.removeIf([&](int row) { return !(audios_[row] == *audio); });
    return rows;
}
