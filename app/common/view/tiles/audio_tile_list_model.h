#pragma once

#include "common/data/audio.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

// The titles of a list, one row each. Replacing the list is one reset.
class AudioTileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { AudioRole = Qt::UserRole + 1 };

    explicit AudioTileListModel(QObject* parent = nullptr);

    void setAudios(QList<Audio> audios);
    const QList<Audio>& audios() const { return audios_; }
    const Audio& audioAt(int row) const { return audios_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The rows that hold `audio`.
    QList<int> rowsOf(const std::optional<Audio>& audio) const;

private:
    QList<Audio> audios_;
};
