#pragma once

#include "common/data/audio.h"
#include "player/data/queue.h"

#include <QAbstractListModel>

#include <optional>

// The queue's entries as a list, with the current one marked. Filled in one reset per
// change of the queue: a 50,000-title queue is never added row by row.
class QueueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { isCurrentRole = Qt::UserRole + 1, isPlayingRole };

    using QAbstractListModel::QAbstractListModel;

    void setQueue(Queue queue);
    // Marks the entry equal to `audio` (the first one) as current.
    void setCurrent(std::optional<Audio> audio);
    // Whether the player plays: the current entry shows pause or play.
    void setPlaying(bool playing);

    const Queue& queue() const { return queue_; }
    const QList<Audio>& audios() const { return audios_; }
    std::optional<int> currentRow() const { return currentRow_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void findCurrent();

    Queue queue_;
    // A copy: the service edits the queue's list in place.
    QList<Audio> audios_;
    std::optional<Audio> current_;
    std::optional<int> currentRow_;
    bool playing_ = false;
};
