/*
 * Serves queue entries to item views from its own list and keeps the current entry as a row
 * number. That row is searched again on each change of the queue or of the current audio, so
 * data() compares plain integers while painting.
 */
#include "player/view/queue/queue_list_model.h"

void QueueListModel::setQueue(Queue queue) {
    beginResetModel();
    queue_ = std::move(queue);
    audios_ = queue_.audios();
    // Runs inside the reset, so views that read again at its end find a row matching the new list.
    findCurrent();
    endResetModel();
}

void QueueListModel::setCurrent(std::optional<Audio> audio) {
    const std::optional<int> old = currentRow_;
    current_ = std::move(audio);
    findCurrent();
    if (old == currentRow_) return;
    for (const auto& row : {old, currentRow_})
        if (row) Q_EMIT dataChanged(index(*row), index(*row));
}

void QueueListModel::setPlaying(bool playing) {
    if (playing_ == playing) return;
    playing_ = playing;
    if (currentRow_) Q_EMIT dataChanged(index(*currentRow_), index(*currentRow_));
}

void QueueListModel::findCurrent() {
    currentRow_.reset();
    if (!current_) return;
    // With [A, B, A] and A current, row 0 is marked; an audio not in the list gives -1 and leaves
    // no row marked.
    const qsizetype row = audios_.indexOf(*current_);
    if (row >= 0) currentRow_ = int(row);
}

int QueueListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(audios_.size());
}

QVariant QueueListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= audios_.size()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return audios_.at(index.row()).title().value_or(QString());
        case isCurrentRole:
            return currentRow_ == index.row();
        case isPlayingRole:
            return playing_ && currentRow_ == index.row();
        default:
            return {};
    }
}
