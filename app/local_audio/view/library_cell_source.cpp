/*
 * Serves paint calls without blocking them: each getter answers from what is already cached, or
 * starts a watch or a worker task and returns nothing for now. When a watch reports or a task
 * ends, the result goes into the album entry or the cache of round pictures, and a signal makes
 * the cell paint and ask again. Plain covers go from cover() to decode(), round ones from
 * roundPicture() to drawRound(), and onCoverBytes() drives both once bytes arrive. Tasks outlive
 * clear() and the object itself, so each one checks after its wait that its entry or round still
 * exists.
 */
#include "local_audio/view/library_cell_source.h"

#include "local_audio/view/cover_decoder.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

struct LibraryCellSource::AlbumEntry {
    std::optional<Watch<FindAlbumNameManager>> name;  // asked for by cells that show it
    // Unset until a cover is first asked for; decode() relies on it being set.
    std::optional<Watch<LocalCoverManager>> cover;
    // A null image is a result too: this cover gives no picture, so it is not decoded again until
    // its bytes change.
    QHash<qint64, QImage> decoded;  // by pixel side and corner radius
    // Keys of the decodes now running, so that repeated paints do not start the same one twice.
    QSet<qint64> decoding;
    QList<std::pair<int, int>> wanted;  // the sizes and corner radii asked for
    bool undecodable = false;           // its bytes made no picture in a round one
};

// One requested round picture. The map and the running task share it, and the task compares the
// pointer to learn whether its request still stands.
struct LibraryCellSource::Round {
    QList<qint64> ids;
    int coverSide = 0;
    int pixelSide = 0;
    qreal pixelRatio = 1;
    RoundCovers::Style style;
    bool drawing = false;
};

struct LibraryCellSource::Drawn {
    // Holding these keeps their buffers alive, so a newer cover can't reuse an address and pass
    // for the old one in sameBytes().
    QList<QByteArray> bytes;  // what it was drawn from
    QImage image;
};

namespace {

// Packs the side into the upper 32 bits and the radius into the lower: side 100 with radius 8
// gives 100 * 2^32 + 8. The unsigned cast keeps a radius from spilling into the side's half.
qint64 coverKey(int pixelSide, int cornerRadius) {
    return (qint64(pixelSide) << 32) | quint32(cornerRadius);
}

// The centre square of a decoded cover, with rounded corners; run on the decoding worker.
QImage roundedSquare(const QImage& image, int side, int radius) {
    if (image.isNull()) return image;
    QImage card(side, side, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.setClipPath(clip);
    // The cover is scaled until it fills the square and the overhang is cut equally on both sides:
    // 300x200 for side 100 becomes 150x100, drawn from x = -25.
    const QSizeF drawn =
        QSizeF(image.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(
        QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), image);
    // Painting has to be finished before the image is handed on.
    painter.end();
    return card;
}

QImage decodeRoundedCover(const QByteArray& bytes, int side, int radius) {
    return roundedSquare(CoverDecoder::decodeNow(bytes, side), side, radius);
}

// Builds the key from the raw bytes of the ids followed by five fixed numbers, so four ids give 32
// + 40 = 72 bytes. The order of the ids counts. The ratio is kept in thousandths (1.25 becomes
// 1250), which avoids comparing floating point values.
QByteArray roundKey(const QList<qint64>& ids, int pixelSide, qreal pixelRatio,
                    const RoundCovers::Style& style) {
    QByteArray key(reinterpret_cast<const char*>(ids.constData()),
                   ids.size() * qsizetype(sizeof(qint64)));
    const qint64 rest[] = {pixelSide, qRound64(pixelRatio * 1000), style.card.rgba(),
                           style.bandHeight, style.band.rgba()};
    key.append(reinterpret_cast<const char*>(rest), sizeof(rest));
    return key;
}

// Compares buffers, not contents, so the cost doesn't grow with the size of the covers. Equal
// bytes in another buffer count as changed, which costs one more drawing.
bool sameBytes(const QList<QByteArray>& a, const QList<QByteArray>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a[i].isSharedWith(b[i])) return false;
    return true;
}

// A round picture drawn on a worker: its covers decoded, then the circle. A cover that
// decodes to nothing is named instead.
struct RoundDrawing {
    QImage image;
    // Positions in the list of bytes, which are also positions in the round's ids, since
    // roundBytes() keeps their order.
    QList<int> undecodable;
};

RoundDrawing drawRoundNow(const QList<QByteArray>& bytes, int coverSide, int pixelSide,
                          qreal pixelRatio, const RoundCovers::Style& style) {
    RoundDrawing drawing;
    QList<QImage> covers;
    // Goes on after a failure, so that one pass finds every cover that can't be decoded and the
    // next request can leave them all out.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        covers << CoverDecoder::decodeNow(bytes[i], coverSide);
        if (covers.last().isNull()) drawing.undecodable << int(i);
    }
    if (drawing.undecodable.isEmpty())
        drawing.image = RoundCovers::draw(pixelSide, pixelRatio, covers, style);
    return drawing;
}

}  // namespace

LibraryCellSource::LibraryCellSource(StateScope& scope, QObject* parent)
    : QObject(parent), scope_(scope) {}

LibraryCellSource::~LibraryCellSource() = default;

// Drops the watches with the entries and emits nothing. Tasks still running find their entry or
// round gone and discard their result.
void LibraryCellSource::clear() {
    albums_.clear();
    artists_.clear();
    rounds_.clear();
    drawn_.clear();
}

// Entries live on the heap behind shared pointers, so the reference returned stays valid when
// later insertions rehash the map.
LibraryCellSource::AlbumEntry& LibraryCellSource::album(qint64 albumId) {
    auto it = albums_.find(albumId);
    if (it != albums_.end()) return **it;
    auto entry = std::make_shared<AlbumEntry>();
    albums_.insert(albumId, entry);
    return *entry;
}

LibraryCellSource::AlbumEntry& LibraryCellSource::albumWithCover(qint64 albumId) {
    AlbumEntry& entry = album(albumId);
    if (!entry.cover) {
        // The callback captures the id rather than the entry, and onCoverBytes() looks it up
        // again.
        entry.cover = scope_.watch(localCoverManagerProvider(albumId),
                                   [this, albumId] { onCoverBytes(albumId); });
    }
    return entry;
}

std::optional<QString> LibraryCellSource::albumName(qint64 albumId) {
    AlbumEntry& entry = album(albumId);
    if (!entry.name) {
        entry.name = scope_.watch(findAlbumNameManagerProvider(albumId),
                                  [this, albumId] { emitAlbumChanged(albumId); });
    }
    const auto& state = entry.name->state();
    if (const auto* value = state.valueOrNull()) return *value;
    return std::nullopt;
}

void LibraryCellSource::emitAlbumChanged(qint64 albumId) {
    Q_EMIT albumChanged(albumId);
    Q_EMIT changed();
}

std::optional<QImage> LibraryCellSource::cover(qint64 albumId, int pixelSide, int cornerRadius) {
    AlbumEntry& entry = albumWithCover(albumId);
    // Noted before decoding is tried: while the bytes are loading decode() does nothing, and
    // onCoverBytes() later starts from this list.
    if (!entry.wanted.contains(std::pair{pixelSide, cornerRadius}))
        entry.wanted.append({pixelSide, cornerRadius});
    const qint64 key = coverKey(pixelSide, cornerRadius);
    if (auto it = entry.decoded.find(key); it != entry.decoded.end()) {
        if (it->isNull()) return std::nullopt;
        return *it;
    }
    decode(albumId, pixelSide, cornerRadius);
    return std::nullopt;
}

void LibraryCellSource::onCoverBytes(qint64 albumId) {
    const auto it = albums_.find(albumId);
    if (it == albums_.end()) return;
    AlbumEntry& entry = **it;
    // These images came from the earlier bytes, and a null one would make lacksCover() reject a
    // cover that has since changed.
    entry.decoded.clear();
    entry.undecodable = false;
    // The round pictures that waited for these bytes are drawn now: their arrival, not the
    // bytes, repaints the cell.
    QList<QByteArray> waiting;
    // The keys are gathered first because drawRound() may erase from the map, which would break
    // this iteration.
    for (auto round = rounds_.cbegin(); round != rounds_.cend(); ++round)
        if (!(*round)->drawing && (*round)->ids.contains(albumId)) waiting << round.key();
    for (const QByteArray& key : waiting) drawRound(key);
    const auto* bytes = entry.cover ? entry.cover->state().valueOrNull() : nullptr;
    // Covers still loading, failed, absent or empty: no decoding will follow to repaint the cell,
    // so it is told now and can choose other albums for its round picture.
    if (!bytes || !*bytes || (*bytes)->isEmpty()) {
        emitAlbumChanged(albumId);
        return;
    }
    if (entry.wanted.isEmpty()) {
        // A picture drawn from the bytes before is drawn again when its cell paints.
        if (waiting.isEmpty()) emitAlbumChanged(albumId);
        return;
    }
    // Bytes alone change nothing in the cell (it shows the disc until the picture is decoded):
    // the decoding starts here and only its result repaints.
    for (const auto& [side, radius] : entry.wanted) decode(albumId, side, radius);
}

// Needs the cover to be watched already: cover() sees to that, and onCoverBytes() is called by
// that very watch.
void LibraryCellSource::decode(qint64 albumId, int pixelSide, int cornerRadius) {
    AlbumEntry& entry = album(albumId);
    const auto& state = entry.cover->state();
    // Nothing is recorded here, so the size stays open for a later try; requireValue() below needs
    // both cases ruled out.
    if (state.isLoading() || state.hasError()) return;
    const auto& bytes = state.requireValue();
    const qint64 key = coverKey(pixelSide, cornerRadius);
    if (!bytes || bytes->isEmpty()) {
        entry.decoded.insert(key, QImage());
        return;
    }
    if (entry.decoding.contains(key)) return;
    entry.decoding.insert(key);
    // Weak, so that the task doesn't keep an entry alive after clear().
    std::weak_ptr<AlbumEntry> weak = albums_.value(albumId);
    QPointer<LibraryCellSource> self(this);
    // Everything the coroutine needs is passed as a parameter and so copied into its frame;
    // captures would die with the temporary lambda at the first suspension.
    detachLogged(
        [](QPointer<LibraryCellSource> self, std::weak_ptr<AlbumEntry> weak, qint64 albumId,
           QByteArray data, int side, int radius) -> QCoro::Task<void> {
            QImage image;
            if (radius > 0) {
                // Started as a statement of its own: g++ 12 mishandles temporaries inside a
                // co_await expression.
                QFuture<QImage> decoding =
                    QtConcurrent::run(&decodeRoundedCover, std::move(data), side, radius);
                image = co_await decoding;
            } else {
                image = co_await CoverDecoder::decode(std::move(data), side);
            }
            auto entry = weak.lock();
            // If clear() ran and the album was asked for again, the new entry is another object,
            // so the old result can't land in it.
            if (!self || !entry) co_return;
            const qint64 key = coverKey(side, radius);
            entry->decoding.remove(key);
            // Stored even when null, which stops each repaint from decoding the same bad bytes
            // again. It must be in place before the signal, whose listeners ask for it.
            entry->decoded.insert(key, std::move(image));
            self->emitAlbumChanged(albumId);
        }(self, weak, albumId, *bytes, pixelSide, cornerRadius),
        u"LibraryCellSource"_s);
}

std::optional<QList<qint64>> LibraryCellSource::albumIdsOfArtist(const QString& artist) {
    auto it = artists_.find(artist);
    if (it == artists_.end()) {
        auto watch = std::make_shared<Watch<AlbumIDsOfArtistManager>>(
            scope_.watch(albumIDsOfArtistManagerProvider(artist), [this, artist] {
                Q_EMIT artistChanged(artist);
                Q_EMIT changed();
            }));
        it = artists_.insert(artist, watch);
    }
    if (const auto* value = (*it)->state().valueOrNull()) return *value;
    return std::nullopt;
}

// Tells whether the album is known to have no usable cover. One not asked for yet or still loading
// gives false, so roundPicture() keeps it and asks. This only reads: it creates no entry and no
// watch.
bool LibraryCellSource::lacksCover(qint64 albumId) const {
    const auto it = albums_.constFind(albumId);
    if (it == albums_.cend() || !(*it)->cover) return false;
    if ((*it)->undecodable) return true;
    const auto& state = (*it)->cover->state();
    if (state.hasError()) return true;
    if (state.isLoading()) return false;
    const auto& bytes = state.requireValue();
    if (!bytes || bytes->isEmpty()) return true;
    // Bytes that decoded to nothing.
    for (const QImage& image : (*it)->decoded)
        if (image.isNull()) return true;
    return false;
}

std::optional<QImage> LibraryCellSource::roundPicture(const QList<qint64>& albumIds, int pixelSide,
                                                      qreal pixelRatio,
                                                      const RoundCovers::Style& style,
                                                      const std::function<void(qint64)>& asked) {
    // With ids 1 to 6 and album 2 known to lack a cover, 1, 3, 4 and 5 are shown. If 4 later
    // proves to lack one too, the next call takes 6 and gets another key.
    QList<qint64> shown;
    for (qint64 id : albumIds) {
        if (shown.size() == 4) break;
        if (!lacksCover(id)) shown.append(id);
    }
    if (shown.isEmpty()) return std::nullopt;
    for (qint64 id : shown) {
        // Called on every request, also when the picture then comes from the cache.
        if (asked) asked(id);
        albumWithCover(id);
    }
    const QByteArray key = roundKey(shown, pixelSide, pixelRatio, style);
    const Drawn* drawn = drawn_.object(key);
    if (drawn) {
        // The key doesn't cover the bytes, so a cached picture counts as current only if it was
        // drawn from the buffers held now.
        const auto bytes = roundBytes(shown);
        if (bytes && sameBytes(drawn->bytes, *bytes)) return drawn->image;
    }
    // A request already waiting or being drawn is kept, with its drawing flag; the key fixes all
    // its other values.
    if (!rounds_.contains(key)) {
        auto round = std::make_shared<Round>();
        round->ids = shown;
        // Four covers fill a quarter each, so half the side is enough, rounded up: 101 pixels give
        // 51. Fewer than four are decoded at the full side.
        round->coverSide = shown.size() == 4 ? qMax(1, (pixelSide + 1) / 2) : pixelSide;
        round->pixelSide = pixelSide;
        round->pixelRatio = pixelRatio;
        round->style = style;
        rounds_.insert(key, std::move(round));
    }
    drawRound(key);
    // A changed cover: the picture drawn before stays until the new one is drawn.
    if (drawn) return drawn->image;
    return std::nullopt;
}

// All or nothing: one cover without usable bytes gives none. The result follows the order of the
// ids.
std::optional<QList<QByteArray>> LibraryCellSource::roundBytes(
    const QList<qint64>& albumIds) const {
    QList<QByteArray> bytes;
    for (qint64 id : albumIds) {
        const auto it = albums_.constFind(id);
        if (it == albums_.cend() || !(*it)->cover) return std::nullopt;
        const auto* value = (*it)->cover->state().valueOrNull();
        if (!value || !*value || (*value)->isEmpty()) return std::nullopt;
        bytes << **value;
    }
    return bytes;
}

// Called on each paint and on each arrival of bytes, so it may run many times for one key; it
// starts work only when all bytes are there and no task is running.
void LibraryCellSource::drawRound(const QByteArray& key) {
    const auto it = rounds_.find(key);
    if (it == rounds_.end() || (*it)->drawing) return;
    std::shared_ptr<Round> round = *it;
    std::optional<QList<QByteArray>> bytes = roundBytes(round->ids);
    if (!bytes) {
        // Still loading; or an album turned out to have no cover, and the cell, told so,
        // asks for a picture of others.
        for (qint64 id : round->ids)
            if (lacksCover(id)) {
                // Without this the request would wait for good, as its set of ids can't be
                // completed with the present covers.
                rounds_.erase(it);
                return;
            }
        return;
    }
    round->drawing = true;
    QPointer<LibraryCellSource> self(this);
    detachLogged(
        [](QPointer<LibraryCellSource> self, QByteArray key, std::shared_ptr<Round> round,
           QList<QByteArray> bytes) -> QCoro::Task<void> {
            // Started as a statement of its own: g++ 12 mishandles temporaries inside a
            // co_await expression.
            QFuture<RoundDrawing> drawing =
                QtConcurrent::run(&drawRoundNow, bytes, round->coverSide, round->pixelSide,
                                  round->pixelRatio, round->style);
            RoundDrawing done = co_await drawing;
            if (!self) co_return;
            // Forgotten meanwhile (the ids shown changed).
            if (self->rounds_.value(key) != round) co_return;
            self->rounds_.remove(key);
            // lacksCover() now reports these albums, so the repaint below asks for a picture
            // without them.
            for (int index : std::as_const(done.undecodable))
                self->album(round->ids.at(index)).undecodable = true;
            if (done.undecodable.isEmpty()) {
                // Taken before the image is moved away. The cost is in bytes: a 200x200 picture at
                // 4 bytes a pixel costs 160000 of the cache's 33554432. The cache deletes at once
                // a picture that costs more than its whole limit.
                const qsizetype cost = done.image.sizeInBytes();
                self->drawn_.insert(key, new Drawn{std::move(bytes), std::move(done.image)}, cost);
            }
            // Emitted last, so that the cells asking again find the new picture or the marks set
            // above.
            for (qint64 id : round->ids) self->emitAlbumChanged(id);
        }(self, key, std::move(round), *std::move(bytes)),
        u"LibraryCellSource"_s);
}
