#pragma once

#include "local_audio/manager/pinned_album_ids_manager.h"
#include "platform/async.h"
#include "platform/state/watch.h"

#include <QHash>
#include <QListView>
#include <QWidget>

#include <optional>

class AlbumGridModel;
class LibraryCellSource;
class StateScope;

// The album grid: one card per album (cover and name), pinned albums first. Cells are painted
// by a delegate and only those in sight ask for their name and cover. A click opens the album
// page; the play button shown under the pointer plays the album from anywhere; the pin badge
// of a pinned album unpins it.
class AlbumGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int maxCellExtent = 190;
    static constexpr int cellHeight = 208;
    static constexpr int coverSize = 150;
    static constexpr int minCellWidth = coverSize + 18;

    // The columns and the cell width for a layout width: cells of at most about
    // maxCellExtent, never narrower than minCellWidth, that together fit in the width.
    static int columnsFor(int layoutWidth);
    static int cellWidthFor(int layoutWidth);

    AlbumGrid(StateScope& scope, QList<qint64> albumIds, QWidget* parent = nullptr);
    ~AlbumGrid() override;

    // The ids in the order shown.
    QList<qint64> shownIds() const;
    int hoveredRow() const { return hovered_; }
    QRect playButtonRect(int row) const;
    QRect pinBadgeRect(int row) const;
    bool isPinned(qint64 albumId) const;
    LibraryCellSource& cells() const { return *cells_; }

    // What a click at a point of a cell does.
    void clickAt(const QPoint& viewportPos);

protected:
    // The rows' whole height: a page that lets the grid grow gives it that height.
    QSize viewportSizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class AlbumCardDelegate;
    void reorder();
    void relayout();
    void updateAlbum(qint64 albumId);

    StateScope& scope_;
    QList<qint64> ids_;
    AlbumGridModel* model_;
    LibraryCellSource* cells_;
    Watch<PinnedAlbumIDsManager> pinned_;
    QList<qint64> pinnedIds_;
    QHash<qint64, int> rowOf_;
    int hovered_ = -1;
};

// The albums tab and the album grids of the artist and genre pages: progress while the ids
// are unknown, "Nothing found" for none, else the grid (which scrolls itself).
class AlbumsView {
public:
    static QWidget* create(StateScope& scope, std::optional<QList<qint64>> albumIds,
                           QWidget* parent = nullptr);
};
