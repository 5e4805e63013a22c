#pragma once

#include "common/data/audio.h"

#include <QList>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

// The rows of a long title list: the titles' ids in list order, and where their titles are
// read. A list of the whole library holds only the ids and reads the rows in sight.
class TitleRowSource {
public:
    explicit TitleRowSource(QList<qint64> ids) : ids_(std::move(ids)) {}
    virtual ~TitleRowSource() = default;

    int count() const { return int(ids_.size()); }
    const QList<qint64>& ids() const { return ids_; }
    // The titles of rows first to first + n - 1 (those that exist), in list order.
    QCoro::Task<QList<std::optional<Audio>>> rows(int first, int n) const {
        return titles(ids_.mid(first, n));
    }
    // The titles of these ids, one entry per id in the same order; none for an id no longer
    // stored. The answer does not need the source to stay alive.
    virtual QCoro::Task<QList<std::optional<Audio>>> titles(QList<qint64> ids) const = 0;

private:
    QList<qint64> ids_;
};
