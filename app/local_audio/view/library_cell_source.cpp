#include "local_audio/view/library_cell_source.h"

#include "local_audio/view/cover_decoder.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

struct LibraryCellSource::AlbumEntry {
    Watch<FindAlbumNameManager> name;
    std::optional<Watch<LocalCoverManager>> cover;
    QHash<int, QImage> decoded;  // by pixel side
    QSet<int> decoding;
};

LibraryCellSource::LibraryCellSource(StateScope& scope, QObject* parent)
    : QObject(parent), scope_(scope) {}

LibraryCellSource::~LibraryCellSource() = default;

void LibraryCellSource::clear() {
    albums_.clear();
    artists_.clear();
}

LibraryCellSource::AlbumEntry& LibraryCellSource::album(qint64 albumId) {
    auto it = albums_.find(albumId);
    if (it != albums_.end()) return **it;
    auto entry = std::make_shared<AlbumEntry>();
    entry->name = scope_.watch(findAlbumNameManagerProvider(albumId), [this] { Q_EMIT changed(); });
    albums_.insert(albumId, entry);
    return *entry;
}

std::optional<QString> LibraryCellSource::albumName(qint64 albumId) {
    const auto& state = album(albumId).name.state();
    if (const auto* value = state.valueOrNull()) return *value;
    return std::nullopt;
}

std::optional<QImage> LibraryCellSource::cover(qint64 albumId, int pixelSide) {
    AlbumEntry& entry = album(albumId);
    if (!entry.cover) {
        entry.cover = scope_.watch(localCoverManagerProvider(albumId), [this, albumId] {
            if (auto it = albums_.find(albumId); it != albums_.end()) (*it)->decoded.clear();
            Q_EMIT changed();
        });
    }
    if (auto it = entry.decoded.find(pixelSide); it != entry.decoded.end()) {
        if (it->isNull()) return std::nullopt;
        return *it;
    }
    decode(albumId, pixelSide);
    return std::nullopt;
}

void LibraryCellSource::decode(qint64 albumId, int pixelSide) {
    AlbumEntry& entry = album(albumId);
    const auto& state = entry.cover->state();
    if (state.isLoading() || state.hasError()) return;
    const auto& bytes = state.requireValue();
    if (!bytes || bytes->isEmpty()) {
        entry.decoded.insert(pixelSide, QImage());
        return;
    }
    if (entry.decoding.contains(pixelSide)) return;
    entry.decoding.insert(pixelSide);
    std::weak_ptr<AlbumEntry> weak = albums_.value(albumId);
    QPointer<LibraryCellSource> self(this);
    detachLogged(
        [](QPointer<LibraryCellSource> self, std::weak_ptr<AlbumEntry> weak, QByteArray data,
           int side) -> QCoro::Task<void> {
            QImage image = co_await CoverDecoder::decode(std::move(data), side);
            auto entry = weak.lock();
            if (!self || !entry) co_return;
            entry->decoding.remove(side);
            entry->decoded.insert(side, std::move(image));
            Q_EMIT self->changed();
        }(self, weak, *bytes, pixelSide),
        u"LibraryCellSource"_s);
}

std::optional<QList<qint64>> LibraryCellSource::albumIdsOfArtist(const QString& artist) {
    auto it = artists_.find(artist);
    if (it == artists_.end()) {
        auto watch = std::make_shared<Watch<AlbumIDsOfArtistManager>>(
            scope_.watch(albumIDsOfArtistManagerProvider(artist), [this] { Q_EMIT changed(); }));
        it = artists_.insert(artist, watch);
    }
    if (const auto* value = (*it)->state().valueOrNull()) return *value;
    return std::nullopt;
}
