/*
 * Builds queues around a shared list object and finds entries by value with a scan from the front.
 */
#include "player/data/queue.h"

namespace {
// Default-built queues compare equal because they hold this one list.
const std::shared_ptr<QList<Audio>>& emptyList() {
    static const auto list = std::make_shared<QList<Audio>>();
    return list;
}
}  // namespace

Queue::Queue() : audios_(emptyList()) {}

Queue::Queue(QString name, QList<Audio> audios)
    : name_(std::move(name)), audios_(std::make_shared<QList<Audio>>(std::move(audios))) {}

qsizetype Queue::indexOf(const Audio& audio) const {
    for (qsizetype i = 0; i < audios_->size(); ++i) {
        if (audios_->at(i) == audio) return i;
    }
    return -1;
}
