#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QString>

#include <memory>

// A named play queue. Two queues are equal when their names are equal and they hold
// the very same list object: the service edits the current list in place for insert,
// move and remove, so a value comparison could not tell those changes apart.
class Queue {
public:
    // The empty queue: name "" and one shared empty list.
    Queue();
    Queue(QString name, QList<Audio> audios);

    const QString& name() const { return name_; }
    const QList<Audio>& audios() const { return *audios_; }
    // The list itself, for in-place edits by the service.
    QList<Audio>& mutableAudios() const { return *audios_; }
    bool isEmpty() const { return audios_->isEmpty(); }
    qsizetype size() const { return audios_->size(); }
    // The index of the first entry equal to `audio`, or -1.
    qsizetype indexOf(const Audio& audio) const;
    bool contains(const Audio& audio) const { return indexOf(audio) >= 0; }

    bool operator==(const Queue& other) const {
        return name_ == other.name_ && audios_ == other.audios_;
    }

private:
    QString name_;
    std::shared_ptr<QList<Audio>> audios_;
};
