#pragma once

#include "platform/state/watch.h"
#include "player/manager/mpv_metadata_history_manager.h"
#include "player/manager/mpv_metadata_manager.h"
#include "radio/view/radio_history_tile.h"

#include <QHash>
#include <QListView>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QStringListModel;
class RadioHistoryTileImage;
class StateScope;
class TileImageLoader;

// What both history lists share: the heard titles that pass the station filter, newest
// first, one painted tile each (keyed by its title), or the empty-history message instead.
// The tile of the title the station announces now is selected.
class RadioHistoryListView : public QListView {
    Q_OBJECT
public:
    RadioHistoryListView(StateScope& scope, std::optional<QString> stationFilter, bool navigate,
                         RadioHistoryTile::Variant variant, QWidget* parent = nullptr);
    ~RadioHistoryListView() override;

    // The titles shown, newest first.
    QStringList titles() const { return titles_; }
    bool showsEmptyMessage() const;
    QString emptyMessageText() const;
    RadioHistoryTile::Content contentAt(int row) const;
    QRect tileRect(int row) const;
    // What a tap at a point of a tile does.
    void tapAt(const QPoint& viewportPos);
    // Whether the picture beside a title is watched (only tiles in sight make one).
    const RadioHistoryTileImage* imageOf(const QString& title) const;

    // The entries that pass `filter`, newest first.
    static QStringList titlesFor(const MpvMetadataHistory& history,
                                 const std::optional<QString>& filter);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class RadioHistoryTileDelegate;
    void reload();
    RadioHistoryTileImage* imageFor(const QString& title);

    StateScope& scope_;
    std::optional<QString> filter_;
    bool navigate_;
    RadioHistoryTile::Variant variant_;
    Watch<MpvMetadataHistoryManager> history_;
    Watch<MpvMetadataManager> current_;
    QStringList titles_;
    QStringListModel* model_;
    QLabel* empty_;
    TileImageLoader* images_;
    QHash<QString, RadioHistoryTileImage*> tileImages_;
    int hovered_ = -1;
};
