#pragma once

#include "platform/state/watch.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "radio/manager/radio_star_station_manager.h"

#include <QHash>
#include <QListView>
#include <QStringList>
#include <QWidget>

class QStringListModel;
class StateScope;
class StationCard;
class TileImageLoader;

// The cards of the starred stations in a lazy grid: cells at most 190 wide and 208 high,
// 10 between columns. Only cards in sight watch their station.
class StationCardGridView : public QListView {
    Q_OBJECT
public:
    static constexpr int maxCellWidth = 190;
    static constexpr int cellHeight = 208;

    explicit StationCardGridView(StateScope& scope, QWidget* parent = nullptr);

    void setUuids(const QStringList& uuids);
    QStringList uuids() const { return uuids_; }
    QRect cellRect(int row) const;
    // The card of a row once it was painted.
    StationCard* cardOf(int row) const;
    StationCard* cardFor(int row);
    bool isSelected(int row) const;
    // Whether the row's play button shows pause.
    bool showsPause(int row) const;
    void clickAt(const QPoint& viewportPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class StationCardDelegate;
    void relayout();

    StateScope& scope_;
    QStringList uuids_;
    QStringListModel* model_;
    TileImageLoader* images_;
    QHash<QString, StationCard*> cards_;
    Watch<CurrentAudioManager> audio_;
    Watch<PlayPauseManager> playing_;
    int hovered_ = -1;
};

// The stations view of the radio page: the grid of starred stations, or, without any, a
// message and "Discover" that opens the station search.
class StarredStationsGrid : public QWidget {
    Q_OBJECT
public:
    explicit StarredStationsGrid(StateScope& scope, QWidget* parent = nullptr);

    bool showsEmptyMessage() const { return empty_ != nullptr; }
    QWidget* emptyMessage() const { return empty_; }
    StationCardGridView* grid() const { return grid_; }

private:
    void refresh();

    StateScope& scope_;
    Watch<RadioStarStationManager> starred_;
    QWidget* empty_ = nullptr;
    StationCardGridView* grid_ = nullptr;
};
