#pragma once

#include "common/data/audio.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

// The stations of a radio search that have a uuid, with the player's current station and
// whether it plays.
class RadioSearchResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { uuidRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // Keeps only the stations with a uuid; one reset.
    void setStations(const QList<Audio>& stations);
    void setCurrent(const std::optional<QString>& currentUuid, bool playing);

    const Audio& station(int row) const { return stations_.at(row); }
    bool isCurrent(int row) const;
    bool isPlaying() const { return playing_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Audio> stations_;
    std::optional<QString> current_;
    bool playing_ = false;
};
