/*
 * Holds the ids in display order and hands them to the view and the delegate; the list is swapped
 * as a whole.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>

// The album ids of a grid, one row each; the delegate paints the rest.
class AlbumGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int albumIdRole = Qt::UserRole + 1;

    explicit AlbumGridModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // The reset makes attached views drop their indexes and read the rows anew; ids_ must change
    // between the two calls.
    void setIds(QList<qint64> ids) {
        beginResetModel();
        ids_ = std::move(ids);
        endResetModel();
    }
    const QList<qint64>& ids() const { return ids_; }

    // Rows have no children, so a valid parent gets 0.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(ids_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= ids_.size()) return {};
        if (role == albumIdRole || role == Qt::DisplayRole)
            return QVariant::fromValue(ids_.at(index.row()));
        return {};
    }

private:
    QList<qint64> ids_;
};
