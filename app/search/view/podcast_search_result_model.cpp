/*
 * Serves search results or empty placeholder cards as rows, and fetches artwork on demand. A
 * cell's request for its picture starts the load and gets null; when the picture arrives it is
 * stored by address and dataChanged makes the view ask again. The picture store and the set of
 * requested addresses outlast a change of items, so a later search reuses them.
 */
#include "search/view/podcast_search_result_model.h"

#include "common/service/image_cache.h"
#include "platform/logger.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void PodcastSearchResultModel::setItems(const QList<PodcastItem>& items) {
    beginResetModel();
    items_ = items;
    placeholders_ = false;
    endResetModel();
}

void PodcastSearchResultModel::setPlaceholders() {
    beginResetModel();
    // Default items fill the list, so rowCount and data need no separate path for the 50
    // placeholders.
    items_ = QList<PodcastItem>(placeholderCount);
    placeholders_ = true;
    endResetModel();
}

int PodcastSearchResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant PodcastSearchResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.size()) return {};
    const PodcastItem& item = items_.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return placeholders_ ? QString() : caption(item);
        case keyRole:
            // Without a feed address the row number serves as the key, so such an item at row 7
            // has the key "7", which changes with its position.
            return item.feedUrl.value_or(QString::number(index.row()));
        default:
            return {};
    }
}

QString PodcastSearchResultModel::caption(const PodcastItem& item) {
    if (item.collectionName && !item.collectionName->isEmpty()) return *item.collectionName;
    return item.trackName.value_or(QString());
}

std::optional<QString> PodcastSearchResultModel::genreOf(const PodcastItem& item) {
    if (item.primaryGenreName && !item.primaryGenreName->isEmpty()) return item.primaryGenreName;
    if (!item.genres.isEmpty()) return item.genres.first();
    return std::nullopt;
}

const QImage* PodcastSearchResultModel::artwork(int row) {
    if (placeholders_ || row < 0 || row >= items_.size()) return nullptr;
    const QString url = items_.at(row).artworkUrl600.value_or(QString());
    if (url.isEmpty()) return nullptr;
    // The pointer leads into the hash and may become invalid at the next insert, so callers must
    // use it at once and not keep it.
    if (auto it = images_.constFind(url); it != images_.constEnd()) return &*it;
    if (requested_.contains(url)) return nullptr;
    // Recorded before the load starts, so repaints in the meantime don't start another. A failed
    // address stays recorded and isn't requested again.
    requested_.insert(url);
    auto cache = imageCache_.get();
    if (!cache || !ImageCache::isLoadableAddress(url)) return nullptr;
    auto loading = cache->load(url, ImagePixelSize{150, 150});
    QPointer<PodcastSearchResultModel> self(this);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine. Captures would be gone with the temporary lambda after the first suspension.
    [](Future<QImage> f, QPointer<PodcastSearchResultModel> self,
       QString url) -> QCoro::Task<void> {
        try {
            QImage image = co_await f;
            if (!self) co_return;
            self->images_.insert(url, image);
            // The items may have changed during the wait, and several can share one picture, so
            // rows are found by address.
            for (int i = 0; i < self->items_.size(); ++i) {
                if (self->items_.at(i).artworkUrl600 == url)
                    Q_EMIT self->dataChanged(self->index(i), self->index(i));
            }
        } catch (const std::exception& e) {
            Logger::w(QString::fromUtf8(e.what()), u"PodcastCard"_s);
        }
    }(loading, self, url);
    return nullptr;
}
