#pragma once

#include "common/data/audio.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The rows of an episode list: one per episode, and while more can be loaded one loading row
// at the end. The expansion of a tile is kept here by episode URL, so it survives the row
// being scrolled away and painted again. A list that grows by a page inserts rows; the same
// episodes again change nothing.
class PodcastEpisodeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { AudioRole = Qt::UserRole + 1, LoadingRole };

    explicit PodcastEpisodeListModel(QObject* parent = nullptr);

    // Returns whether the rows changed (false: the same episodes in the same order).
    bool setEpisodes(QList<Audio> episodes, bool hasMore);
    const QList<Audio>& episodes() const { return episodes_; }
    bool hasLoadingRow() const { return hasMore_; }
    bool isLoadingRow(int row) const { return hasMore_ && row == episodes_.size(); }
    const Audio* episodeAt(int row) const;
    // The row of the episode with this URL, or -1.
    int rowOf(const QString& url) const { return rows_.value(url, -1); }

    // The user's or the player's choice for the tile; the list animates `expansion` to it.
    bool isExpanded(const QString& url) const { return expanded_.contains(url); }
    void setExpanded(const QString& url, bool expanded);
    double expansion(const QString& url) const;
    void setExpansion(const QString& url, double value);
    // The extra height of every open or opening tile over a closed one, summed.
    double expansionSum() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void reindex();

    QList<Audio> episodes_;
    QHash<QString, int> rows_;
    bool hasMore_ = false;
    QSet<QString> expanded_;
    QHash<QString, double> expansion_;
};
