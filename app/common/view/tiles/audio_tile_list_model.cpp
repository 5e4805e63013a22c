#include "common/view/tiles/audio_tile_list_model.h"

AudioTileListModel::AudioTileListModel(QObject* parent) : QAbstractListModel(parent) {}

void AudioTileListModel::setAudios(QList<Audio> audios) {
    beginResetModel();
    audios_ = std::move(audios);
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
    // A scan, not an index: the list costs no memory beyond its titles, and the current
    // audio changes seldom.
    QList<int> rows;
    if (!audio) return rows;
    for (int i = 0; i < audios_.size(); ++i) {
        if (audios_[i] == *audio) rows.append(i);
    }
    return rows;
}
