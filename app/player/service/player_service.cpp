/*
 * Drives one engine from a queue of audios: play() chooses the queue and the current audio,
 * _play() opens it, and the engine's signals are stored and published as changes. Coroutines can
 * be overtaken while they wait, so _play(), stop() and shutdown() raise `playGeneration_`, and an
 * older run gives up once its number no longer matches. Subscriptions must exist before playback;
 * play() makes them through init() if needed, and stop() drops them again. playNext() follows
 * `nextAudio_`, so edits of the queue refresh that too. stop() saves the state before it clears
 * it.
 */
#include "player/service/player_service.h"

#include "common/service/cover_source.h"
#include "extensions/string_x.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "player/data/player_exceptions.h"
#include "player/engine/engine_track.h"
#include "player/engine/player_engine.h"
#include "player/service/download_path_source.h"
#include "player/service/pause_timer.h"
#include "player/service/player_color_tracker.h"
#include "player/service/player_state_store.h"
#include "player/service/title_reporter.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"PlayerService"_s;

// The setters compare these values, so progress within a second is not published: 12'300'000 and
// 12'900'000 microseconds both give 12. An unknown value stays unknown and does not become 0.
std::optional<qint64> wholeSeconds(std::optional<Duration> value) {
    if (!value) return std::nullopt;
    return value->count() / 1'000'000;
}

// A matching scheme is not enough: without a host the text is refused.
bool isHttpUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

// Where the engine opens an audio. A local file goes as an encoded file URL (a raw path
// after "file://" breaks on names with "%" sequences). Anything without a local path
// plays only from http or https: feed and directory URLs must not reach local files or
// the engine's special locations.
QString mediaLocation(const Audio& audio) {
    if (audio.path() && !audio.path()->isEmpty()) {
        return QUrl::fromLocalFile(*audio.path()).toString(QUrl::FullyEncoded);
    }
    if (audio.url() && isHttpUrl(*audio.url())) return *audio.url();
    // Raised inside _play(), which publishes it and passes it on to its caller.
    throw NoMediaSourceException(audio.title().value_or(QString()));
}

QString durationText(std::optional<Duration> value) {
    return value ? NullableStringX::toDurationText(*value) : QString();
}

}  // namespace

const QString PlayerService::insertedAudioQueueName = u"Audio"_s;

// The store and the pause timer are used right here, and the engine and the colour tracker later
// without a check, so these four must not be null. The reporter, covers and downloads may be null;
// what depends on them is then skipped. A given shuffle seed makes the shuffle order repeatable.
PlayerService::PlayerService(std::shared_ptr<PlayerEngine> engine,
                             std::shared_ptr<PlayerStateStore> store,
                             std::shared_ptr<PlayerColorTracker> colors,
                             std::shared_ptr<PauseTimer> pauseTimer,
                             std::shared_ptr<TitleReporter> reporter,
                             std::shared_ptr<CoverSource> covers,
                             std::shared_ptr<DownloadPathSource> downloads, PlayerOptions options,
                             Clock* clock, QObject* parent)
    : QObject(parent),
      engine_(std::move(engine)),
      store_(std::move(store)),
      colors_(std::move(colors)),
      pauseTimer_(std::move(pauseTimer)),
      reporter_(std::move(reporter)),
      covers_(std::move(covers)),
      downloads_(std::move(downloads)),
      options_(options),
      clock_(clock ? *clock : Clock::instance()),
      random_(options.shuffleSeed ? *options.shuffleSeed : QRandomGenerator::global()->generate()) {
    // One message stream for the whole player.
    connect(store_.get(), &PlayerStateStore::message, this, &PlayerService::message);
    connect(pauseTimer_.get(), &PauseTimer::message, this, &PlayerService::message);
}

PlayerService::~PlayerService() {
    for (auto& connection : subscriptions_) disconnect(connection);
}

// An audio without a local path counts as remote. A downloaded podcast counts as local, because
// _play() has put the download path into `audio_` before opening it.
void PlayerService::publishAudioFailure(const QString& engineText, const Audio& audio) {
    const bool remote = !audio.path() || audio.path()->isEmpty();
    publishError(std::make_exception_ptr(
        AudioFailedException(engineText, audio.title().value_or(QString()), remote)));
}

// The rethrow serves only to find the type: a PlayerException supplies its own message, while
// another error keeps the logger's description.
void PlayerService::publishError(std::exception_ptr error) {
    QString text = Logger::describe(error);
    try {
        std::rethrow_exception(error);
    } catch (const PlayerException& e) {
        text = e.message();
    } catch (...) {
    }
    Q_EMIT message(PlayerMessage{text, error});
}

// --- Engine subscriptions ------------------------------------------------------------------

QCoro::Task<void> PlayerService::init() {
    PlayerEngine* engine = engine_.get();
    // Connects only where no live connection is held, so init() can be called again, also after
    // stop(), without handling an event twice.
    auto subscribe = [this](Subscription which, auto&& connect) {
        if (!subscriptions_[which]) subscriptions_[which] = connect();
    };
    subscribe(playingSub, [&] {
        return connect(engine, &PlayerEngine::playingChanged, this,
                       [this](bool p) { setIsPlaying(p); });
    });
    subscribe(errorSub, [&] {
        return connect(engine, &PlayerEngine::errorOccurred, this, [this](const QString& text) {
            Logger::e(text, kTag);
            // The open under way tells it once it has ended, with the audio it opened.
            if (openingGeneration_ != 0) {
                openError_ = text;
                return;
            }
            if (audio_) {
                publishAudioFailure(text, *audio_);
            } else {
                publishError(std::make_exception_ptr(PlayerEngineErrorException(text)));
            }
        });
    });
    subscribe(durationSub, [&] {
        return connect(engine, &PlayerEngine::durationChanged, this, [this](Duration d) {
            if (wholeSeconds(d) == 0) return;  // nothing known yet
            setDuration(d);
        });
    });
    subscribe(positionSub, [&] {
        return connect(engine, &PlayerEngine::positionChanged, this,
                       [this](Duration p) { setPosition(p); });
    });
    subscribe(bufferSub, [&] {
        return connect(engine, &PlayerEngine::bufferChanged, this,
                       [this](Duration b) { setBuffer(b); });
    });
    subscribe(completedSub, [&] {
        return connect(engine, &PlayerEngine::completed, this, [this](bool done) {
            if (done) detachLogged(onCompleted(), kTag);
        });
    });
    try {
        volume_ = engine->volume();
    } catch (...) {
        // The service keeps its own value.
    }
    subscribe(volumeSub, [&] {
        return connect(engine, &PlayerEngine::volumeChanged, this, [this](double v) {
            // Should the engine report the mute of a dip, `volume_` becomes 0 here; the user's
            // level is held in `dipUserVolume_` meanwhile.
            volume_ = v;
            publish(VolumeChange{v});
        });
    });
    subscribe(rateSub, [&] {
        return connect(engine, &PlayerEngine::rateChanged, this, [this](double r) {
            rate_ = r;
            if (callbacks_.onRate) callbacks_.onRate(r);
            publish(RateChange{r});
        });
    });
    subscribe(tracksSub, [&] {
        return connect(engine, &PlayerEngine::tracksChanged, this,
                       [this](const QList<EngineTrack>& tracks) { onTracks(tracks); });
    });

    // Saved state is loaded only while no audio is current and none has been opened, so a later
    // init() that just renews the subscriptions does not bring an old audio back. It comes after
    // the subscriptions because a restored rate is stored by the engine's rate event.
    if (!audio_ && firstPlay_) {
        // The object can be destroyed during a co_await. The guarded pointer is asked after the
        // wait and before a member is touched, here as in the other coroutines.
        QPointer<PlayerService> self(this);
        co_await _loadPlayerState();
        if (!self) co_return;
        co_await store_->loadLastPositions();
    }
}

void PlayerService::loadEngine() {
    engine_->load();
}

void PlayerService::onTracks(const QList<EngineTrack>& tracks) {
    // Published as false first, so a video gives two events, false and then true. A video track
    // with no known frame rate, or at most one frame a second, does not count.
    setIsVideo(false);
    for (const auto& track : tracks) {
        if (track.type == u"video"_s && track.fps && *track.fps > 1.0) {
            setIsVideo(true);
            return;
        }
    }
}

void PlayerService::setIsVideo(bool value) {
    isVideo_ = value;
    publish(IsVideoChange{value});
}

// --- Whole-second setters ----------------------------------------------------------------------

void PlayerService::setPosition(std::optional<Duration> value) {
    // Within the same whole second nothing is stored either, so `position_` can lag by just under
    // a second; callers that need the exact value assign it afterwards. Unknown and zero are
    // different values, so going from one to the other is published.
    if (wholeSeconds(value) == wholeSeconds(position_)) return;
    position_ = value;
    publish(PositionChange{value});
    if (callbacks_.onPosition) callbacks_.onPosition(value);
}

void PlayerService::setDuration(std::optional<Duration> value) {
    if (wholeSeconds(value) == wholeSeconds(duration_)) return;
    duration_ = value;
    publish(DurationChange{value});
    if (callbacks_.onDuration) callbacks_.onDuration(value);
}

void PlayerService::setBuffer(std::optional<Duration> value) {
    if (wholeSeconds(value) == wholeSeconds(buffer_)) return;
    buffer_ = value;
    publish(BufferChange{value});
}

void PlayerService::setIsPlaying(bool value) {
    if (value == isPlaying_) return;
    isPlaying_ = value;
    publish(IsPlayingChange{value});
    if (callbacks_.onPlayingState) {
        callbacks_.onPlayingState(value, audio_ ? std::optional(audio_->audioType()) : std::nullopt,
                                  !queue_.isEmpty());
    }
}

// --- Playing ------------------------------------------------------------------------------------

QCoro::Task<void> PlayerService::play(QList<Audio> audios, QString listName,
                                      std::optional<int> index) {
    if (audios.isEmpty()) co_return;
    QPointer<PlayerService> self(this);
    // The playing subscription stands for all of them: init() makes them together and dispose()
    // drops them together.
    if (!subscriptions_[playingSub]) {
        co_await init();
        if (!self) co_return;
    }
    // A new request gives the queue a fresh allowance of failures for moveOnAfterFailure().
    failedInARow_ = 0;
    const bool validIndex = index && *index >= 0 && *index < audios.size();
    std::optional<Audio> start;
    // A list of the same length and name counts as the queue already loaded: queue, shuffle and
    // saved order stay, and only the current audio moves. Otherwise the list becomes the queue,
    // starting at its first audio if the index is missing or out of range.
    if (audios.size() == queue_.size() && listName == queue_.name() && validIndex) {
        start = audios.at(*index);
    } else {
        // Turned off before the new queue is set, because this can put the saved order back into
        // `queue_`; afterwards it would overwrite the new list.
        co_await setShuffle(false);
        if (!self) co_return;
        savedQueue_ = Queue();
        start = validIndex ? audios.at(*index) : audios.first();
        setQueue(Queue(listName, audios));
    }
    _setAudio(start);
    // Published as every change of the position: the views show where this audio starts. The
    // whole-second guard may keep the old value, so the exact one is taken after it.
    const std::optional<Duration> startAt = store_->lastPosition(start->url());
    setPosition(startAt);
    position_ = startAt;
    _estimateNext();
    co_await _play(startAt);
}

// Opens `audio_` and, when a position is given for anything but a radio, mutes, waits, seeks and
// restores the volume. Without an audio it returns and supersedes nothing. A load that reports
// false ends quietly for the caller, while a timeout or another standard exception is published
// and rethrown.
QCoro::Task<void> PlayerService::_play(std::optional<Duration> newPosition) {
    if (!audio_) co_return;
    QPointer<PlayerService> self(this);
    // Each run keeps the number it draws here. If run 5 is still opening when run 6 starts, 5
    // finds 6 in `playGeneration_` after its wait and leaves the newer title alone.
    const std::uint64_t generation = ++playGeneration_;
    const bool dips = newPosition && audio_->audioType() != AudioType::radio;
    // A play that does not dip ends any dip still running: the user hears this title.
    if (!dips) restoreDipVolume();
    try {
        if (audio_->audioType() == AudioType::podcast && audio_->url() && downloads_) {
            if (auto path = downloads_->getDownloadPath(audio_)) {
                // With the path in the copy, mediaLocation() picks the downloaded file over the
                // address.
                audio_ = audio_->copyWith(AudioChanges{.path = *path});
            }
        }
        const QString location = mediaLocation(*audio_);

        bool loaded = false;
        // While this is not 0, the error handler stores engine errors in `openError_` and does not
        // publish them. The old text is cleared so that it is not told for this audio.
        openingGeneration_ = generation;
        openError_.reset();
        try {
            // Named, not temporaries: g++ 12 may destroy temporaries of a co_await expression
            // twice.
            auto opening = engine_->open(location);
            const PlayTimeoutException timeoutError;
            loaded = co_await withTimeout(std::move(opening), options_.openTimeout, timeoutError,
                                          clock_);
        } catch (const PlayTimeoutException&) {
            // Stop the open that timed out, or the audio starts after the error was shown;
            // nothing is opened then.
            if (self && generation == playGeneration_) {
                // Reached only by the newest run; an overtaken one would stop the title opened
                // after it.
                engine_->stop();
                firstPlay_ = true;
            }
            throw;
        }
        if (!self) co_return;
        // Compared first, because a newer open may have put its own number here and still needs
        // it.
        if (generation == openingGeneration_) openingGeneration_ = 0;
        if (generation != playGeneration_) co_return;
        // Nothing is opened, so nothing is reported and the next press of play opens the audio
        // again. A failure is told once, naming the audio, and the queue goes on past it; a
        // load that a stop or another title ended is no failure.
        if (!loaded) {
            firstPlay_ = true;
            if (const auto error = std::exchange(openError_, std::nullopt)) {
                publishAudioFailure(*error, *audio_);
                co_await moveOnAfterFailure();
            }
            co_return;
        }
        // Opened: the next press of play toggles, whatever the dip and the report still do.
        firstPlay_ = false;
        failedInARow_ = 0;

        if (dips) {
            // Remember the user's volume once, even when a newer play dips again.
            if (!dipUserVolume_) dipUserVolume_ = volume_;
            // The newest dipping run takes over the duty to restore. If 5 and 6 both dip, 5 wakes,
            // finds 6 here and leaves the sound muted until 6 has done its seek. If 6 has not come
            // this far, 5 still restores the volume.
            dipOwner_ = generation;
            // Goes straight to the engine: this class's own setVolume() would record 0 as the
            // user's choice.
            engine_->setVolume(0);
            co_await clock_.sleep(options_.restoreDip);
            if (!self) co_return;
            const bool current = generation == playGeneration_;
            // The seek comes before the volume is restored, so the jump happens while muted. An
            // overtaken run skips the seek but still gives the volume back if it owns the dip.
            if (current) engine_->seek(*newPosition);
            if (dipOwner_ == generation) restoreDipVolume();
            if (!current) co_return;
        }

        colors_->setRemoteImageUrl(audio_->imageUrl() ? audio_->imageUrl() : audio_->albumArtUrl());
        // Not awaited: a slow or silent scrobbling service must not hold up playback.
        // A station is no track: its announced titles are reported as they come, and here
        // only the title before it ends.
        if (reporter_) {
            QString artist, title;
            if (audio_->audioType() != AudioType::radio) {
                artist = audio_->artist().value_or(
                    audio_->copyright().value_or(audio_->language().value_or(QString())));
                title = audio_->title().value_or(QString());
            }
            detachLogged(reporter_->exposeTitleOnline(artist, title), kTag);
        }
    } catch (const std::exception&) {
        const auto error = std::current_exception();
        Logger::e(error, kTag);
        // The open can end by an exception before the line that clears this. Left set, it would
        // make the error handler hold back later engine errors.
        if (self && generation == openingGeneration_) openingGeneration_ = 0;
        if (self) publishError(error);
        throw;
    }
}

// Gives back the volume remembered before the first mute. The memory is cleared before the engine
// is called, so calling this again, or with no dip running, does nothing.
void PlayerService::restoreDipVolume() {
    if (!dipUserVolume_) return;
    const double volume = *dipUserVolume_;
    dipUserVolume_.reset();
    engine_->setVolume(volume);
}

void PlayerService::_setAudio(std::optional<Audio> audio) {
    if (audio == audio_) return;
    // Told before AudioChange goes out, so a colour the tracker drops is already gone when
    // listeners react to the new audio.
    colors_->followAudio(audio);
    const std::optional<AudioType> oldType =
        audio_ ? std::optional(audio_->audioType()) : std::nullopt;
    const std::optional<AudioType> newType =
        audio ? std::optional(audio->audioType()) : std::nullopt;
    // A change of type, also from or to no audio, resets shuffle, saved order, repeat mode and
    // rate. Going from a podcast to a radio sets loop; going from a radio to a local audio sets
    // none. Between two audios of one type the user's settings stay.
    if (oldType != newType) {
        if (shuffle_) {
            shuffle_ = false;
            publish(ShuffleChange{false});
        }
        savedQueue_ = Queue();
        const RepeatMode mode = newType == AudioType::radio ? RepeatMode::loop : RepeatMode::none;
        if (mode != playlistMode_) {
            playlistMode_ = mode;
            publish(PlaylistModeChange{mode});
        }
        detachLogged(setRate(1.0), kTag);
    }
    audio_ = audio;
    if (audio) Logger::i(u"Current audio: "_s + audio->title().value_or(QString()), kTag);
    publish(AudioChange{audio});
    Q_EMIT newAudio(audio);
    // The media controls show the current audio from the moment it is set, also one that
    // will not open.
    if (audio) detachLogged(setMediaControlsMetaData(*audio), kTag);
}

// Swaps in a new copy of an audio wherever one is held: in the queue, in the saved order, as the
// next and as the current audio. The copies are matched by equality, so the new one must still
// compare equal to the old. Playback is not touched.
void PlayerService::updateAudio(const Audio& changed) {
    auto replaceIn = [&changed](Queue& queue) {
        const qsizetype index = queue.indexOf(changed);
        if (index < 0) return false;
        queue.mutableAudios()[index] = changed;
        return true;
    };
    const bool queued = replaceIn(queue_);
    replaceIn(savedQueue_);
    // Assigned directly: setNextAudio() would see an equal audio and keep the old copy. The same
    // goes for `audio_` below and _setAudio().
    if (nextAudio_ && *nextAudio_ == changed) nextAudio_ = changed;
    if (queued) publish(QueueChange{queue_});
    if (!audio_ || !(*audio_ == changed)) return;
    audio_ = changed;
    publish(AudioChange{audio_});
    detachLogged(setMediaControlsMetaData(*audio_), kTag);
}

// Goes on to the next title, which leads back into _play() and, on another failure, here again.
// The counter bounds that chain: with three titles that all fail, counts 1 and 2 go on and 3
// stops. It returns to 0 when a title opens or play() is called.
QCoro::Task<void> PlayerService::moveOnAfterFailure() {
    ++failedInARow_;
    const qsizetype index = audio_ ? queue_.indexOf(*audio_) : -1;
    if (index < 0 || failedInARow_ >= queue_.size()) co_return;
    // As after the title's end, but a failed title is never opened again at once.
    if (index >= queue_.size() - 1 && playlistMode_ != RepeatMode::loop) co_return;
    try {
        co_await playNext();
    } catch (...) {
        // The next title told its own failure.
    }
}

// The audio after the last one is the first: at index 4 of 5, (4 + 1) % 5 is 0. This holds in
// every repeat mode, and onCompleted() decides whether the wrap is taken. A queue of one is its
// own successor, and a current audio outside the queue has none.
void PlayerService::_estimateNext() {
    std::optional<Audio> next;
    if (audio_ && !queue_.isEmpty()) {
        const qsizetype index = queue_.indexOf(*audio_);
        if (index >= 0) next = queue_.audios().at((index + 1) % queue_.size());
    }
    setNextAudio(next);
}

void PlayerService::setNextAudio(std::optional<Audio> next) {
    if (next == nextAudio_) return;
    nextAudio_ = next;
    publish(NextAudioChange{});
}

// Repeating a single title passes no position, so it starts from the beginning without a dip. With
// no repeat the last title must be caught here, because `nextAudio_` already points back to the
// first one.
QCoro::Task<void> PlayerService::onCompleted() {
    switch (playlistMode_) {
        case RepeatMode::single:
            co_await _play();
            break;
        case RepeatMode::loop:
            co_await playNext();
            break;
        case RepeatMode::none:
            if (audio_) {
                const qsizetype index = queue_.indexOf(*audio_);
                if (index >= 0 && index < queue_.size() - 1) co_await playNext();
            }
            break;
    }
}

// The podcast position is saved first, since saving reads `audio_`, which the next step replaces.
// With no next audio the current one is opened again from its start.
QCoro::Task<void> PlayerService::playNext() {
    QPointer<PlayerService> self(this);
    co_await safeCurrentAudioPosition();
    if (!self) co_return;
    if (nextAudio_) {
        _setAudio(nextAudio_);
        _estimateNext();
    }
    co_await _play();
}

QCoro::Task<void> PlayerService::playPrevious() {
    if (queue_.isEmpty() || !audio_ || !queue_.contains(*audio_)) co_return;
    // Whole seconds are compared, so at 10.9 seconds this still goes to the previous title and
    // from 11 on it restarts the current one. The first title has no previous one, and nothing
    // happens.
    if (position_ && *wholeSeconds(position_) > 10) {
        co_await seek(Duration::zero());
        co_return;
    }
    const qsizetype index = queue_.indexOf(*audio_);
    if (index <= 0) co_return;
    _setAudio(queue_.audios().at(index - 1));
    _estimateNext();
    co_await _play();
}

QCoro::Task<void> PlayerService::playOrPause() {
    // Also after a load that failed or timed out: toggling needs an opened audio.
    if (firstPlay_) {
        // Hands over the position known so far, so a restored audio starts where it was saved.
        co_await _play(position_);
    } else {
        engine_->playOrPause();
    }
}

QCoro::Task<void> PlayerService::resume() {
    if (audio_) co_await playOrPause();
}

QCoro::Task<void> PlayerService::pause() {
    engine_->pause();
    co_return;
}

QCoro::Task<void> PlayerService::seek(Duration position) {
    engine_->seek(position);
    co_return;
}

// --- Queue
// ------------------------------------------------------------------------------------------

void PlayerService::setQueue(const Queue& queue) {
    // An empty queue is ignored here, which is why clearQueue() and stop() assign `queue_`
    // directly.
    if (queue.isEmpty()) return;
    queue_ = queue;
    publish(QueueChange{queue_});
}

QCoro::Task<void> PlayerService::insertIntoQueue(QList<Audio> audios) {
    QPointer<PlayerService> self(this);
    // Walked backwards because each audio is put right behind the current one: inserting C, then
    // B, then A behind a playing title leaves A, B, C.
    for (auto it = audios.crbegin(); it != audios.crend(); ++it) {
        co_await insertOne(*it);
        if (!self) co_return;
    }
}

QCoro::Task<void> PlayerService::insertOne(Audio audio) {
    if (queue_.isEmpty()) {
        QList<Audio> single;  // not a braced list: g++ 12 mis-compiles one inside co_await
        single.append(audio);
        co_await play(single, insertedAudioQueueName);
        co_return;
    }
    if (!audio_) co_return;
    // If the current audio is not in the queue this is -1, and the new audio goes to the front.
    const qsizetype current = queue_.indexOf(*audio_);
    const qsizetype existing = queue_.indexOf(audio);
    if (existing >= 0) {
        co_await moveAudioInQueue(int(existing), int(current + 1));
        co_return;
    }
    queue_.mutableAudios().insert(current + 1, audio);
    // Set before the queue is published, so a listener that asks for the next audio gets the new
    // one.
    setNextAudio(audio);
    publish(QueueChange{queue_});
}

// `newIndex` is a slot in the list as it was before the removal, and the length itself means the
// end. Moving 1 to 4 in A B C D E takes B out and inserts it at 3, giving A C D B E. A move
// towards the front needs no correction.
QCoro::Task<void> PlayerService::moveAudioInQueue(int oldIndex, int newIndex) {
    const qsizetype length = queue_.size();
    // Any index out of range leaves the queue as it is.
    if (length == 0 || oldIndex < 0 || oldIndex >= length || newIndex < 0 || newIndex > length)
        co_return;
    auto& list = queue_.mutableAudios();
    const Audio moved = list.takeAt(oldIndex);
    list.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, moved);
    _estimateNext();
    publish(QueueChange{queue_});
}

// Taken out of the saved order as well, or turning shuffle off would bring it back. If it is the
// current audio, it plays on, but there is no next audio, because its place in the queue is gone.
QCoro::Task<void> PlayerService::remove(Audio audio) {
    if (const qsizetype index = queue_.indexOf(audio); index >= 0)
        queue_.mutableAudios().removeAt(index);
    if (!savedQueue_.isEmpty()) {
        if (const qsizetype index = savedQueue_.indexOf(audio); index >= 0) {
            savedQueue_.mutableAudios().removeAt(index);
        }
    }
    _estimateNext();
    publish(QueueChange{queue_});
    co_return;
}

void PlayerService::clearQueue() {
    if (!audio_) {
        queue_ = Queue();
        setNextAudio(std::nullopt);
    } else {
        // The current audio stays as the only entry, so playback goes on. The saved order is
        // dropped below, or turning shuffle off could bring the cleared list back.
        queue_ = Queue(queue_.name(), {*audio_});
        nextAudio_ = audio_;  // the next audio is the current one; no event for it
    }
    savedQueue_ = Queue();
    publish(QueueChange{queue_});
}

// --- Modes and levels
// ----------------------------------------------------------------------------------

QCoro::Task<void> PlayerService::setShuffle(bool value) {
    if (value == shuffle_) co_return;
    if (value) {
        // Kept so that turning shuffle off can return to this order.
        savedQueue_ = queue_;
        QList<Audio> shuffled = queue_.audios();
        std::shuffle(shuffled.begin(), shuffled.end(), random_);
        setQueue(Queue(queue_.name(), shuffled));
    } else {
        // The saved order comes back only under the same queue name, so it cannot replace a
        // different list.
        if (savedQueue_.name() == queue_.name() && !savedQueue_.isEmpty()) setQueue(savedQueue_);
        savedQueue_ = Queue();
    }
    _estimateNext();
    shuffle_ = value;
    publish(ShuffleChange{value});
}

void PlayerService::setPlaylistMode() {
    switch (playlistMode_) {
        case RepeatMode::none:
            playlistMode_ = RepeatMode::loop;
            break;
        case RepeatMode::loop:
            playlistMode_ = RepeatMode::single;
            break;
        case RepeatMode::single:
            playlistMode_ = RepeatMode::none;
            break;
    }
    _estimateNext();
    publish(PlaylistModeChange{playlistMode_});
}

QCoro::Task<void> PlayerService::setRate(double rate) {
    // The engine's rate event stores the value and publishes it.
    if (rate != rate_) engine_->setRate(rate);
    co_return;
}

QCoro::Task<void> PlayerService::setVolume(double volume) {
    if (volume == volume_) co_return;
    // Stored at once; VolumeChange is not published here but by the engine's volume event.
    volume_ = volume;
    // A choice made while a restored position is reached muted is what the dip restores.
    if (dipUserVolume_) dipUserVolume_ = volume;
    engine_->setVolume(volume);
}

// --- Media controls
// ----------------------------------------------------------------------------------------

QCoro::Task<void> PlayerService::setMediaControlsMetaData(Audio audio) {
    // Stays empty without a cover source; the metadata is then sent without art.
    std::optional<QUrl> artUri;
    if (covers_) {
        QPointer<PlayerService> self(this);
        artUri = co_await covers_->createMediaControlsArtUri(audio);
        if (!self) co_return;
    }
    // What the art lookup outlived is no longer shown: the controls show the current audio.
    if (!audio_ || !(*audio_ == audio)) co_return;
    if (callbacks_.onMetadata) callbacks_.onMetadata(audio, artUri);
}

// Replaces the whole set, so a callback left empty is switched off. Each one is tested before it
// is called.
void PlayerService::registerMediaControlsCallBacks(MediaControlsCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
}

// --- Lifecycle
// ----------------------------------------------------------------------------------------------

QCoro::Task<void> PlayerService::stop() {
    QPointer<PlayerService> self(this);
    ++playGeneration_;  // whatever still opens or waits is superseded
    if (callbacks_.onStop) callbacks_.onStop();
    // Has to come before the clearing below, which empties the audio, position and duration it
    // saves.
    co_await persistPlayerState();
    if (!self) co_return;
    // A run waiting in its dip would otherwise leave the sound muted until its sleep ends. After
    // this it finds nothing to restore.
    restoreDipVolume();
    _setAudio(std::nullopt);
    // Nothing plays now: the title reported before ends, and nothing is sent for it.
    if (reporter_) detachLogged(reporter_->exposeTitleOnline(QString(), QString()), kTag);
    // Every change goes out through its setter: each view that mirrors one follows the stop.
    setNextAudio(std::nullopt);
    queue_ = Queue();
    savedQueue_ = Queue();
    publish(QueueChange{queue_});
    setPosition(Duration::zero());
    position_ = Duration::zero();  // also under a second, which the guard keeps
    setDuration(std::nullopt);
    setBuffer(std::nullopt);
    setIsPlaying(false);
    // If an audio was current, _setAudio() has already reset repeat mode and shuffle; these checks
    // cover a stop without one and avoid a second event.
    if (playlistMode_ != RepeatMode::none) {
        playlistMode_ = RepeatMode::none;
        publish(PlaylistModeChange{RepeatMode::none});
    }
    if (shuffle_) {
        shuffle_ = false;
        publish(ShuffleChange{false});
    }
    colors_->reset();
    engine_->stop();
    publish(ResetChange{});
    // The engine itself is kept. The next play() finds the subscriptions gone and calls init()
    // again.
    co_await dispose(false);
}

QCoro::Task<void> PlayerService::dispose(bool disposePlayer) {
    for (auto& connection : subscriptions_) {
        disconnect(connection);
        // An empty connection is what init() and play() take as not subscribed.
        connection = {};
    }
    pauseTimer_->discard();
    if (disposePlayer) engine_->dispose();
    co_return;
}

QCoro::Task<void> PlayerService::shutdown() {
    QPointer<PlayerService> self(this);
    ++playGeneration_;
    Q_EMIT shuttingDown();
    // Each step has its own catch, so a failing callback or save does not keep the engine from
    // being stopped and disposed of. Unlike stop(), this leaves the current audio, queue and modes
    // as they are.
    try {
        if (callbacks_.onStop) callbacks_.onStop();
    } catch (...) {
        Logger::e(std::current_exception(), kTag);
    }
    try {
        co_await persistPlayerState();
    } catch (...) {
        Logger::e(std::current_exception(), kTag);
    }
    if (!self) co_return;
    if (reporter_) detachLogged(reporter_->exposeTitleOnline(QString(), QString()), kTag);
    try {
        engine_->stop();
    } catch (...) {
        Logger::e(std::current_exception(), kTag);
    }
    detachLogged(dispose(true), kTag);
}

// --- Saved state
// ------------------------------------------------------------------------------------------

QCoro::Task<void> PlayerService::persistPlayerState() {
    QPointer<PlayerService> self(this);
    // Copied together before the first wait, so the saved values belong to one moment.
    SavedPlayerState state{.audio = audio_,
                           .position = position_,
                           .duration = duration_,
                           .volume = userVolume(),
                           .rate = rate_};
    co_await store_->saveState(std::move(state));
    if (!self) co_return;
    co_await safeCurrentAudioPosition();
}

QCoro::Task<void> PlayerService::_loadPlayerState() {
    QPointer<PlayerService> self(this);
    const SavedPlayerState state = co_await store_->loadState();
    if (!self) co_return;
    try {
        if (state.volume) co_await setVolume(*state.volume);
        if (state.rate) co_await setRate(*state.rate);
        if (!state.audio) co_return;
        // Makes the audio current without opening it. `firstPlay_` still holds, so the first press
        // of play opens it at the position restored below.
        _setAudio(state.audio);
        colors_->setRemoteImageUrl(state.audio->imageUrl());
        if (state.duration) setDuration(state.duration);
        if (state.position) setPosition(state.position);
        _estimateNext();
    } catch (...) {
        // What was restored so far stays.
        Logger::e(std::current_exception(), kTag);
    }
}

QCoro::Task<void> PlayerService::resetPlayerState() {
    QPointer<PlayerService> self(this);
    co_await stop();
    if (!self) co_return;
    // Must follow stop(), which saves the state on its way and would undo an earlier wipe.
    co_await store_->wipeState();
}

QCoro::Task<void> PlayerService::safeCurrentAudioPosition() {
    // Applies only to podcasts with an address and a known position. The address is the key under
    // which play() looks the position up again.
    if (!audio_ || audio_->audioType() != AudioType::podcast || !audio_->url() || !position_)
        co_return;
    const QString url = *audio_->url();
    Logger::i(u"Saving last position for %1: %2"_s.arg(url, durationText(position_)), kTag);
    co_await store_->addLastPosition(url, *position_);
}
