#pragma once

#include "lyrics/data/lrc_line.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The synced lines as a list; the highlighted one is drawn in the sung-line style.
class LrcLineModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(QList<LrcLine> lines);
    const QList<LrcLine>& lines() const { return lines_; }
    // An index beyond the list highlights nothing.
    void setHighlighted(std::optional<int> index);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<LrcLine> lines_;
    std::optional<int> highlighted_;
};
