#pragma once

#include <QHash>
#include <QListView>
#include <QRegion>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class LibraryCellSource;
class QStandardItemModel;
class StateScope;

// The grids of round cells of the artists, genres and playlists tabs: square cells of at most
// 160 px, 10 apart, each a circle with its name across the middle. Painted by a delegate, so
// only the cells in sight cost anything.
class RoundCellGrid : public QListView {
    Q_OBJECT
public:
    enum class Kind { artist, genre, newPlaylist, likedAudios, playlist };
    struct Cell {
        Kind kind;
        QString id;
    };
    static constexpr int maxCellExtent = 160;
    static constexpr int spacing = 10;

    RoundCellGrid(StateScope& scope, QList<Cell> cells, QWidget* parent = nullptr);
    ~RoundCellGrid() override;

    const QList<Cell>& cells() const { return cells_; }
    LibraryCellSource& source() const { return *source_; }
    // Runs the cell's action.
    void activate(int row);
    QRect cellRect(int row) const;
    // The delegate tells which album's cover a cell paints: the cover's arrival repaints that
    // cell alone, not the whole grid.
    void notePaintsCover(qint64 albumId, int row) const { coverRows_[albumId].insert(row); }
    // Whether a cell lies in what is being painted. The list paints every cell across the
    // bounding rectangle of the region, so pictures arriving in cells far apart would paint
    // all the cells between them again.
    bool isPainted(const QRect& cell) const {
        return !paintRegion_ || paintRegion_->intersects(cell);
    }

    // The cells of each tab.
    static QList<Cell> artistCells(const QStringList& artists);
    static QList<Cell> genreCells(const QStringList& genres);
    static QList<Cell> playlistCells(const QStringList& playlists);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    void updateRow(int row);
    StateScope& scope_;
    QList<Cell> cells_;
    LibraryCellSource* source_;
    QStandardItemModel* model_;
    QHash<QString, int> artistRows_;
    mutable QHash<qint64, QSet<int>> coverRows_;
    std::optional<QRegion> paintRegion_;
};

// The artists, genres and playlists tabs: progress while the list is unknown, "Nothing found"
// for an empty list of artists or genres, else the grid (which scrolls itself).
class RoundCellViews {
public:
    static QWidget* artists(StateScope& scope, std::optional<QStringList> artists,
                            QWidget* parent = nullptr);
    static QWidget* genres(StateScope& scope, std::optional<QStringList> genres,
                           QWidget* parent = nullptr);
    static QWidget* playlists(StateScope& scope, const QStringList& playlists,
                              QWidget* parent = nullptr);
};
