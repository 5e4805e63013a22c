/*
 * Moves the player's state and the podcast positions between memory and the DAO. The player's
 * state is not kept here: saving turns it into a record of texts and loading parses it back. The
 * positions live in a map by URL, filled by loadLastPositions(); each later edit waits for the DAO
 * first, then changes the map and emits the whole map in `changed`. Coroutines that touch the map
 * after a wait hold a QPointer, since the store may be destroyed meanwhile.
 */
#include "player/service/player_state_store.h"

#include "extensions/double_x.h"
#include "extensions/string_x.h"
#include "platform/logger.h"
#include "player/data/player_exceptions.h"
#include "player/persistence/player_dao.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

const QString kStateStoreTag = u"PlayerStateStore"_s;

QString storedDurationText(std::optional<Duration> value) {
    return value ? NullableStringX::toDurationText(*value) : QString();
}

}  // namespace

PlayerStateStore::PlayerStateStore(std::shared_ptr<PlayerDao> dao, QObject* parent)
    : QObject(parent), dao_(std::move(dao)) {}

PlayerStateStore::~PlayerStateStore() = default;

// The text is wrapped in an exception so that listeners get both a readable message and an
// exception_ptr from the same error.
void PlayerStateStore::publishFailure(const QString& text) {
    const PlayerStateException error(text);
    Q_EMIT message(PlayerMessage{error.message(), std::make_exception_ptr(error)});
}

// --- Saved state ------------------------------------------------------------------------------

QCoro::Task<void> PlayerStateStore::saveState(SavedPlayerState saved) {
    try {
        PlayerStateRecord state;
        if (saved.audio) state.audioJson = QString::fromUtf8(saved.audio->toJson());
        if (saved.position) state.position = storedDurationText(saved.position);
        if (saved.duration) state.duration = storedDurationText(saved.duration);
        // Volume and rate are stored even when absent, as 100 and 1, which is why the log below
        // may dereference both.
        state.volume = DoubleX::toDecimalText(saved.volume.value_or(100.0));
        state.rate = DoubleX::toDecimalText(saved.rate.value_or(1.0));
        co_await dao_->setPlayerState(state);
        // The single arg() call fills all places in one pass, so a title containing "%2" is not
        // taken for a placeholder.
        Logger::i(u"Player state saved, audio: %1, position: %2, volume: %3, rate: %4,"_s.arg(
                      saved.audio ? saved.audio->title().value_or(QString()) : QString(),
                      state.position.value_or(u"null"_s), *state.volume, *state.rate),
                  kStateStoreTag);
    } catch (...) {
        Logger::e(std::current_exception(), kStateStoreTag);
    }
}

QCoro::Task<SavedPlayerState> PlayerStateStore::loadState() {
    SavedPlayerState saved;
    try {
        const PlayerStateRecord state = co_await dao_->getPlayerState();
        // Volume and rate are read before the audio, so they survive if parsing the audio throws.
        // An unreadable volume stays empty.
        if (state.volume) {
            bool ok = false;
            const double volume = state.volume->toDouble(&ok);
            if (ok) saved.volume = volume;
        }
        if (state.rate) {
            bool ok = false;
            const double rate = state.rate->toDouble(&ok);
            saved.rate = ok ? rate : 1.0;
        }
        // Position and duration belong to an audio: a record with volume 80 and no audio yields
        // the volume, and a stored position is ignored.
        if (!state.audioJson) co_return saved;
        saved.audio = Audio::fromJson(state.audioJson->toUtf8());
        if (state.duration) saved.duration = NullableStringX::parsedDuration(*state.duration);
        if (state.position) saved.position = NullableStringX::parsedDuration(*state.position);
    } catch (...) {
        // What was read so far stays.
        Logger::e(std::current_exception(), kStateStoreTag);
    }
    co_return saved;
}

QCoro::Task<void> PlayerStateStore::wipeState() {
    try {
        co_await dao_->deletePlayerState();
    } catch (...) {
        Logger::e(std::current_exception(), kStateStoreTag);
        publishFailure(u"Error while wiping player state."_s);
    }
}

// --- Podcast positions ------------------------------------------------------------------------

std::optional<Duration> PlayerStateStore::lastPosition(const std::optional<QString>& url) const {
    if (!url) return std::nullopt;
    const auto it = lastPositions_.constFind(*url);
    // An unknown URL gives nullopt, which keeps it distinct from an episode stored at position
    // zero.
    if (it == lastPositions_.constEnd()) return std::nullopt;
    return *it;
}

QCoro::Task<void> PlayerStateStore::loadLastPositions() {
    QPointer<PlayerStateStore> self(this);
    try {
        auto positions = co_await dao_->getLastPositions();
        if (!self) co_return;
        // Replaces the whole map without emitting `changed`; callers read the positions once this
        // has finished.
        lastPositions_ = std::move(positions);
    } catch (...) {
        Logger::e(std::current_exception(), kStateStoreTag);
        if (!self) co_return;
        publishFailure(u"Error while loading last positions."_s);
        lastPositions_.clear();
    }
}

// The map changes only after the DAO has succeeded, so a failed write leaves the old position in
// memory.
QCoro::Task<void> PlayerStateStore::addLastPosition(QString url, Duration position) {
    QPointer<PlayerStateStore> self(this);
    try {
        co_await dao_->addLastPosition(url, position);
        if (!self) co_return;
        lastPositions_.insert(url, position);
        Q_EMIT changed(LastPositionsChange{lastPositions_});
    } catch (...) {
        Logger::e(std::current_exception(), kStateStoreTag);
        if (self) publishFailure(u"Error while saving last position for "_s + url);
    }
}

// Nothing is caught here: a DAO failure reaches the awaiting caller, with the map unchanged and no
// signal emitted.
QCoro::Task<void> PlayerStateStore::toggleAudiosProgress(QList<Audio> audios, bool value) {
    QPointer<PlayerStateStore> self(this);
    if (value) {
        QList<Audio> played;
        for (const auto& audio : audios) {
            // The URL is the key and the duration becomes the position, so an audio lacking either
            // can't be marked as played.
            if (audio.url() && audio.durationMs()) played << audio;
        }
        // With nothing to mark, neither the DAO nor the listeners are bothered.
        if (played.isEmpty()) co_return;
        co_await dao_->addLastPositions(played);
        if (!self) co_return;
        for (const auto& audio : played) {
            lastPositions_.insert(
                *audio.url(), std::chrono::milliseconds(static_cast<qint64>(*audio.durationMs())));
        }
    } else {
        // The DAO gets the unfiltered list; `changed` follows even if no entry was in the map.
        co_await dao_->deleteLastPositions(audios);
        if (!self) co_return;
        for (const auto& audio : audios) {
            if (audio.url()) lastPositions_.remove(*audio.url());
        }
    }
    Q_EMIT changed(LastPositionsChange{lastPositions_});
}

QCoro::Task<void> PlayerStateStore::clearAllLastPositions() {
    QPointer<PlayerStateStore> self(this);
    co_await dao_->resetAllLastPositions();
    if (!self) co_return;
    lastPositions_.clear();
    Q_EMIT changed(LastPositionsChange{lastPositions_});
}
