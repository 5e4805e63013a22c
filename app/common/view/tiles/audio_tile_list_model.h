#pragma once

#include "common/data/audio.h"
#include "common/view/tiles/local_audio_tile.h"
#include "common/view/tiles/title_row_source.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

// The titles of a list, one row each. Replacing the list is one reset.
//
// Either the whole list is held, or (paged) only its row source: the text of the rows is
// fetched a page at a time as rows are asked for, and only a bounded number of pages
// is kept, so a list of the whole library costs what is shown, not what is stored. A row not
// fetched yet reads as absent (the view paints a placeholder) until its page arrives.
class AudioTileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // TileRole: the row as its view paints it (a LocalAudioTile), from the view's rowTile.
    enum Roles { AudioRole = Qt::UserRole + 1, TileRole };
    // The rows in sight, first and last (inclusive); an empty range when none.
    using VisibleRows = std::function<std::pair<int, int>()>;
    // What a row shows beyond its audio: the view's own state (hover, the current audio ...).
    using RowTile = std::function<LocalAudioTile(int row)>;

    static constexpr int pageRows = 64;
    static constexpr int cachedPages = 32;

    explicit AudioTileListModel(QObject* parent = nullptr);

    void setAudios(QList<Audio> audios);
    void setRows(std::shared_ptr<const TitleRowSource> rows);
    bool isPaged() const { return bool(rows_); }
    // The whole list; empty when paged.
    const QList<Audio>& audios() const { return audios_; }
    // The row's audio, or null while its page is not fetched (which asks for it).
    const Audio* loadedAudio(int row) const;
    // Where the view is: pages are fetched for the rows in sight only, so rows asked for
    // while scrolling past are not fetched once they are out of sight.
    void setVisibleRows(VisibleRows visibleRows) { visibleRows_ = std::move(visibleRows); }
    void setRowTile(RowTile rowTile) { rowTile_ = std::move(rowTile); }
    // Every row's audio, fetched when paged (none for an id no longer stored).
    QCoro::Task<QList<std::optional<Audio>>> allAudios() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The rows that hold `audio` (among the fetched ones when paged).
    QList<int> rowsOf(const std::optional<Audio>& audio) const;

    // Pages held and fetches sent, for tests and benchmarks.
    int cachedPageCount() const { return int(pages_.size()); }
    int fetchCount() const { return fetches_; }

private:
    struct Page {
        QList<std::optional<Audio>> rows;
        quint64 used = 0;
    };
    void scheduleFetch() const;
    void fetchVisible();
    void store(const QList<int>& pages, QList<std::optional<Audio>> rows);

    QList<Audio> audios_;
    std::shared_ptr<const TitleRowSource> rows_;
    VisibleRows visibleRows_;
    RowTile rowTile_;
    mutable QHash<int, Page> pages_;
    mutable quint64 useClock_ = 0;
    // Rows asked for without a view telling where it is.
    mutable int missedFirst_ = -1;
    mutable int missedLast_ = -1;
    mutable bool fetchScheduled_ = false;
    mutable bool missedWhileFetching_ = false;
    bool fetching_ = false;
    quint64 generation_ = 0;
    int fetches_ = 0;
};
