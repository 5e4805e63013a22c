/*
 * Keeps one current colour and fills it from two sources: the local cover read when the audio
 * changes, and an image handed in by a view. Both compute on a worker thread and come back through
 * setColor(), which emits only when the value differs. A shared generation number, raised by
 * followAudio() and by a new image address, decides whether a late result may still be applied.
 */
#include "player/service/player_color_tracker.h"

#include "common/service/cover_source.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "player/service/player_color.h"

#include <QPointer>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {
const QString kColorTrackerTag = u"PlayerColorTracker"_s;
}  // namespace

PlayerColorTracker::PlayerColorTracker(std::shared_ptr<CoverSource> covers, QObject* parent)
    : QObject(parent), covers_(std::move(covers)) {}

PlayerColorTracker::~PlayerColorTracker() = default;

void PlayerColorTracker::setColor(std::optional<QColor> color) {
    if (color == color_) return;
    color_ = color;
    Q_EMIT changed(ColorChange{color});
}

void PlayerColorTracker::setRemoteImageUrl(std::optional<QString> url) {
    if (url == remoteImageUrl_) return;
    // The colour belonged to the old address, and the raised generation drops results still being
    // computed for it.
    color_.reset();
    remoteImageUrl_ = url;
    ++generation_;
    Q_EMIT changed(ColorChange{color_});
}

void PlayerColorTracker::reset() {
    setRemoteImageUrl(std::nullopt);
    setColor(std::nullopt);
}

void PlayerColorTracker::followAudio(const std::optional<Audio>& audio) {
    // Only a local audio keeps the colour until its own cover is read.
    if (color_ && (!audio || audio->audioType() != AudioType::local)) setColor(std::nullopt);
    audio_ = audio;
    // Raised even when no cover will be read, so a late result for the previous audio is dropped.
    const std::uint64_t generation = ++generation_;
    if (!audio || !audio->canHaveLocalCover() || !covers_) return;
    // State is passed as parameters, not captured: the lambda object is gone after the first
    // suspension, while parameters live in the coroutine's frame.
    detachLogged(
        [](QPointer<PlayerColorTracker> self, Audio audio, std::shared_ptr<CoverSource> covers,
           std::uint64_t generation) -> QCoro::Task<void> {
            try {
                const auto bytes = co_await covers->getCover(*audio.albumDbId());
                if (!bytes || !self || self->generation_ != generation) co_return;
                const QByteArray data = *bytes;
                auto work = [data]() { return PlayerColor::fromImageData(data); };
                auto computing = QtConcurrent::run(work);
                const auto color = co_await computing;
                // Applied only while the same audio is current.
                if (!self || self->generation_ != generation || !self->audio_ ||
                    !(*self->audio_ == audio)) {
                    co_return;
                }
                if (color) self->setColor(color);
            } catch (...) {
                Logger::e(std::current_exception(), kColorTrackerTag);
            }
        }(QPointer<PlayerColorTracker>(this), *audio, covers_, generation),
        kColorTrackerTag);
}

QCoro::Task<void> PlayerColorTracker::setRemoteColorFromImageProvider(QImage image) {
    QPointer<PlayerColorTracker> self(this);
    // Only read here: the image belongs to the audio and address already set.
    const std::uint64_t generation = generation_;
    try {
        auto work = [image]() { return PlayerColor::fromImage(image); };
        auto computing = QtConcurrent::run(work);
        const auto color = co_await computing;
        // `self` is tested first, since `generation_` is a member of an object that may be gone by
        // now.
        if (!self || generation != generation_ || !color) co_return;
        self->setColor(PlayerColor::fullySaturated(*color));
    } catch (...) {
        Logger::e(std::current_exception(), kColorTrackerTag);
    }
}
