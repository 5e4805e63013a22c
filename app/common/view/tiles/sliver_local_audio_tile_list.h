#pragma once

#include "common/data/audio.h"
#include "common/data/audio_page_type.h"
#include "common/view/tiles/local_audio_tile.h"
#include "common/view/tiles/tile_layout.h"
#include "common/view/tiles/title_row_source.h"

#include <QHash>
#include <QListView>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class AudioTileListModel;
class LocalAudioTileDelegate;
class TileImageLoader;
class TileListEnvironment;
class QTimer;
class StateScope;

// A lazy list of title rows: only the rows in sight are painted, by one delegate, however
// long the list. The width decides the row style and columns; a click on a row's play button
// or title plays the list from that row, or pauses or resumes it when it is the current one.
// Rows follow the current audio, the playing state and the liked paths by repainting only
// the rows concerned. A list of the whole library is given as a row source: it then holds
// only the pages of rows in sight, paints a placeholder for a row until its page arrives, and
// reads the whole list when a row is played. A local title whose file is
// gone is marked; the files of the rows painted are looked at on a worker, once each.
class SliverLocalAudioTileList : public QListView {
    Q_OBJECT
public:
    struct Params {
        QList<Audio> audios;
        // Paged instead of `audios` when given.
        std::shared_ptr<const TitleRowSource> rows;
        QString pageId;
        AudioPageType audioPageType = AudioPageType::none;
        std::function<void(const QString&)> onSubTitleTap;
        std::function<void(const Audio&)> onAlbumTap;
        bool playWholeList = true;
        // Null: the one of the scope's registry.
        TileListEnvironment* environment = nullptr;
        // Given: rows can be dragged to another place (not in a paged list). Reports the old
        // row and the new index, counted in the list before the row is taken out.
        std::function<void(int oldIndex, int newIndex)> onMove{};
    };

    SliverLocalAudioTileList(StateScope& scope, Params params, QWidget* parent = nullptr);
    ~SliverLocalAudioTileList() override;

    void setAudios(QList<Audio> audios);
    // Other rows in the same list (a new answer to a search), shown from the top.
    void setRows(std::shared_ptr<const TitleRowSource> rows);
    // The whole list; empty when paged.
    const QList<Audio>& audios() const;
    int titleCount() const;
    AudioTileListModel* listModel() const { return model_; }

    // The row state the delegate paints.
    LocalAudioTile tileAt(int row) const;
    const TileLayout& tileLayout() const { return layout_; }
    bool isLiked(const Audio& audio) const;
    // Whether the file was looked at and found gone (looking takes a worker's turn).
    bool isFileMissing(const QString& path) const;
    int hoveredRow() const { return hovered_; }

    // What a click on the row does (also Enter on the current row).
    void tapRow(int row);
    // Where a part of a row lies, in viewport coordinates (for tests and tooltips).
    QRect leadingRect(int row) const;
    QRect titleRect(int row) const;
    QRect secondLineRect(int row) const;
    QRect albumRect(int row) const;
    QRect likeRect(int row) const;
    QRect optionsRect(int row) const;

    // Lays the rows out for `width` (the list's own width unless the page gives one).
    void setAvailableWidth(std::optional<double> width);
    // While a row is dragged: where it would land, else -1.
    int dropIndex() const { return dragging_ ? dropIndex_ : -1; }
    // Where a row dropped at `y` (viewport coordinates) lands, before the moved row is taken
    // out.
    int dropIndexAt(int y) const;

    // How many rows the delegate painted since the last reset of the counter.
    int paintedRows() const { return paintedRows_; }
    void resetPaintedRows() { paintedRows_ = 0; }

    // Also in a page's scroll when the list does not scroll itself.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected Q_SLOTS:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

Q_SIGNALS:
    // The option button of a row was pressed (the menu of the row's audio).
    void optionsRequested(const LocalAudioTile& tile, const QRect& globalAnchor);

protected:
    // The rows' whole height: a page that lets the list grow gives it that height.
    QSize viewportSizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    void forgetRows();
    void setHovered(int row);
    void updateRows(const QList<int>& rows);
    void onCurrentAudioChanged();
    void onPlayingChanged();
    void onLikedPathsChanged();
    void toggleLike(const Audio& audio);
    void playFrom(int row);
    std::pair<int, int> visibleRows() const;
    void beginRowDrag();
    void dragTo(const QPoint& pos);
    void endDrag(bool drop);
    void autoScroll();
    void checkFiles();

    Params params_;
    TileListEnvironment* env_;
    AudioTileListModel* model_;
    TileImageLoader* images_;
    LocalAudioTileDelegate* delegate_;
    TileLayout layout_;
    std::optional<double> availableWidth_;
    std::optional<Audio> current_;
    bool playing_ = false;
    QSet<QString> liked_;
    int hovered_ = -1;
    int pressedRow_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
    int dropIndex_ = -1;
    int dragOffset_ = 0;
    int lastDragY_ = 0;
    QPointer<QWidget> dragTile_;
    QTimer* autoScroll_ = nullptr;
    // The latest play asked for; an earlier one still fetching is dropped.
    quint64 playTicket_ = 0;
    mutable int paintedRows_ = 0;
    // Whether each file looked at exists, by path; the paths painted but not looked at yet.
    QHash<QString, bool> fileExists_;
    mutable QSet<QString> filesToCheck_;
    mutable bool fileCheckScheduled_ = false;
    bool checkingFiles_ = false;
};
