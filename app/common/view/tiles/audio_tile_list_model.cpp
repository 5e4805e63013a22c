/*
 * Serves a list of titles to a view, either from a list held in memory or from a row source read
 * in pages. In paged mode a miss in loadedAudio schedules a fetch, fetchVisible picks the pages,
 * and store caches them and emits dataChanged so that the view asks again. At most one fetch of
 * the current list runs at a time, and misses during it lead to another. A generation counter,
 * raised with each new list, keeps late results out.
 */
#include "common/view/tiles/audio_tile_list_model.h"

#include "platform/async.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

AudioTileListModel::AudioTileListModel(QObject* parent) : QAbstractListModel(parent) {}

void AudioTileListModel::setAudios(QList<Audio> audios) {
    beginResetModel();
    audios_ = std::move(audios);
    rows_.reset();
    pages_.clear();
    // Makes a fetch still running for the former rows drop its result, so fetching_ can be cleared
    // at once.
    ++generation_;
    fetching_ = false;
    endResetModel();
}

// A null source leaves an empty list that is not paged.
void AudioTileListModel::setRows(std::shared_ptr<const TitleRowSource> rows) {
    beginResetModel();
    audios_.clear();
    rows_ = std::move(rows);
    pages_.clear();
    // A fetch still running belongs to the old rows: its result is dropped.
    ++generation_;
    fetching_ = false;
    missedWhileFetching_ = false;
    missedFirst_ = missedLast_ = -1;
    endResetModel();
}

int AudioTileListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(isPaged() ? rows_->count() : audios_.size());
}

// The pointer leads into the list or a cached page, so use it at once: replacing the list or
// evicting the page ends its life. A row that was fetched but has no audio also gives null,
// without a new request.
const Audio* AudioTileListModel::loadedAudio(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    if (!isPaged()) return &audios_.at(row);
    const auto it = pages_.find(row / pageRows);
    if (it != pages_.end()) {
        // Each hit renews the page's stamp, which keeps pages being painted from eviction. Row 130
        // is entry 2 of page 2.
        it->used = ++useClock_;
        const std::optional<Audio>& audio = it->rows.at(row % pageRows);
        return audio ? &*audio : nullptr;
    }
    // Misses widen one range, which can span pages nobody asked for; it is used only when no
    // visibleRows_ is set.
    missedFirst_ = missedFirst_ < 0 ? row : std::min(missedFirst_, row);
    missedLast_ = std::max(missedLast_, row);
    scheduleFetch();
    return nullptr;
}

// Const because it is reached from data(); the flags it changes are mutable. However many rows
// miss, one timer is pending.
void AudioTileListModel::scheduleFetch() const {
    if (fetching_) {
        missedWhileFetching_ = true;
        return;
    }
    if (fetchScheduled_) return;
    fetchScheduled_ = true;
    // After the paint that asked: one fetch for all the rows it missed.
    QTimer::singleShot(0, const_cast<AudioTileListModel*>(this), [this] {
        fetchScheduled_ = false;
        const_cast<AudioTileListModel*>(this)->fetchVisible();
    });
}

void AudioTileListModel::fetchVisible() {
    if (!isPaged() || fetching_) return;
    int first = missedFirst_, last = missedLast_;
    missedFirst_ = missedLast_ = -1;
    if (visibleRows_) {
        // Rows asked for while scrolling past are out of sight by now: only what is in
        // sight (and a little around it) is fetched.
        std::tie(first, last) = visibleRows_();
        if (first >= 0 && last >= first) {
            // Half a page is added on each side: rows 100 to 120 become 68 to 152, which touches
            // pages 1 and 2.
            first = std::max(0, first - pageRows / 2);
            last = std::min(rowCount() - 1, last + pageRows / 2);
        }
    }
    if (first < 0 || last < first) return;
    QList<int> wanted;
    QList<qint64> ids;
    for (int page = first / pageRows; page <= last / pageRows; ++page) {
        if (pages_.contains(page)) continue;
        wanted.append(page);
        // The last page may be short; mid then returns just the ids that remain. The source must
        // answer in the order of these ids, since store assigns rows by position.
        ids.append(rows_->ids().mid(qsizetype(page) * pageRows, pageRows));
    }
    if (wanted.isEmpty()) return;
    fetching_ = true;
    ++fetches_;
    auto task = rows_->titles(std::move(ids));
    // The lambda captures nothing and takes its state as parameters: those are copied into the
    // coroutine frame, while the lambda object itself is gone after this statement.
    detachLogged(
        [](QPointer<AudioTileListModel> self, quint64 generation, QList<int> pages,
           QCoro::Task<QList<std::optional<Audio>>> running) -> QCoro::Task<void> {
            std::exception_ptr error;
            QList<std::optional<Audio>> rows;
            try {
                rows = co_await std::move(running);
            } catch (...) {
                error = std::current_exception();
            }
            // Checked before the error is looked at, so a failure of an outdated fetch is dropped
            // as well. The QPointer is null once the model is destroyed.
            if (!self || generation != self->generation_) co_return;
            // Cleared before rethrowing, or one failed read would block all later fetches of this
            // list. Its pages stay absent, so the next miss asks for them again.
            self->fetching_ = false;
            if (error) std::rethrow_exception(error);
            self->store(pages, std::move(rows));
        }(QPointer<AudioTileListModel>(this), generation_, std::move(wanted), std::move(task)),
        u"AudioTileListModel"_s);
}

void AudioTileListModel::store(const QList<int>& pages, QList<std::optional<Audio>> rows) {
    // Runs on across the pages, as the rows arrive in one flat list. If too few arrive, the rest
    // are stored as absent.
    qsizetype at = 0;
    for (int page : pages) {
        const qsizetype begin = qsizetype(page) * pageRows;
        // With 150 rows, page 2 begins at 128 and holds 22.
        const qsizetype count = std::min<qsizetype>(pageRows, rows_->count() - begin);
        Page p;
        p.rows.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            p.rows.append(at < rows.size() ? std::move(rows[at++]) : std::nullopt);
        p.used = ++useClock_;
        pages_.insert(page, std::move(p));
    }
    // The pages used longest ago go first; the new ones were used last.
    while (pages_.size() > cachedPages) {
        auto oldest = pages_.begin();
        for (auto it = pages_.begin(); it != pages_.end(); ++it)
            if (it->used < oldest->used) oldest = it;
        pages_.erase(oldest);
    }
    for (int page : pages) {
        const int first = page * pageRows;
        const int last = std::min(rowCount(), first + pageRows) - 1;
        Q_EMIT dataChanged(index(first), index(last));
    }
    if (missedWhileFetching_) {
        missedWhileFetching_ = false;
        scheduleFetch();
    }
}

// The result has one entry per row in list order. A paged read goes straight to the source and
// leaves the page cache alone.
QCoro::Task<QList<std::optional<Audio>>> AudioTileListModel::allAudios() const {
    if (!isPaged()) {
        QList<std::optional<Audio>> all;
        all.reserve(audios_.size());
        for (const Audio& a : audios_) all.append(a);
        co_return all;
    }
    // A share: the model may be gone when the read returns.
    std::shared_ptr<const TitleRowSource> rows = rows_;
    auto running = rows->rows(0, rows->count());
    co_return co_await std::move(running);
}

QVariant AudioTileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() != 0) return {};
    // Answered before loadedAudio, so this role does not itself request a page.
    if (role == TileRole) return rowTile_ ? QVariant::fromValue(rowTile_(index.row())) : QVariant();
    const Audio* audio = loadedAudio(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return audio ? audio->title().value_or(QString()) : QString();
        case AudioRole:
            return audio ? QVariant::fromValue(*audio) : QVariant();
        default:
            return {};
    }
}

QList<int> AudioTileListModel::rowsOf(const std::optional<Audio>& audio) const {
    // A scan, not an index: the list costs no memory beyond its titles, and the current
    // audio changes seldom.
    QList<int> rows;
    if (!audio) return rows;
    if (isPaged()) {
        for (auto it = pages_.cbegin(); it != pages_.cend(); ++it) {
            for (int i = 0; i < it->rows.size(); ++i) {
                if (it->rows[i] && *it->rows[i] == *audio) rows.append(it.key() * pageRows + i);
            }
        }
        // QHash iterates in no fixed order, so the matches are sorted into row order.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    for (int i = 0; i < audios_.size(); ++i) {
        if (audios_[i] == *audio) rows.append(i);
    }
    return rows;
}
