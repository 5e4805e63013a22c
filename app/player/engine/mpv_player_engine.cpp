/*
 * Runs one libmpv player: commands and property writes go out without waiting, and libmpv's events
 * come back as Qt signals. A wake-up from libmpv posts drain() to the engine's own thread, where
 * events are read and handled one by one. An open is tracked by its reply number, then by the
 * playlist entry that the reply names, until that entry loads or ends. The pause, idle and
 * end-of-file flags combine into a single playing state. handle_ is null both before creation and
 * after release; disposed_ tells the two apart.
 */
#include "player/engine/mpv_player_engine.h"

#include "platform/async.h"
#include "platform/logger.h"
#include "player/engine/mpv_event.h"
#include "player/engine/mpv_properties.h"
#include "player/engine/player_engine_exception.h"

#include <QMetaObject>
#include <QPointer>

#include "player/engine/mpv_library.h"

#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
namespace P = MpvProperties;

namespace {

const QString kTag = u"MpvPlayerEngine"_s;
// Bounds the results remembered for replies that have not come yet; a 17th pushes out the oldest.
constexpr std::size_t kFinishedEntriesKept = 16;

// This number comes back as the event's replyUserdata, which handleProperty() casts to the enum
// again.
std::uint64_t observedId(P::Observed id) {
    return static_cast<std::uint64_t>(id);
}

// Durations count microseconds, so 1.5 seconds become 1500000; the result is rounded to the
// nearest one, not cut off.
Duration secondsToDuration(double seconds) {
    return Duration(static_cast<Duration::rep>(std::llround(seconds * 1e6)));
}

// A refused option is only logged, and the player is still set up without it.
void setOption(mpv_handle* handle, const char* name, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    const int rc = MpvLibrary::get().setOptionString(handle, name, utf8.constData());
    if (rc < 0) {
        Logger::w(u"Could not set mpv option %1=%2: %3"_s.arg(QString::fromUtf8(name), value,
                                                              MpvEvent::errorText(rc)),
                  kTag);
    }
}

}  // namespace

// Creates the player at once, on the caller's thread, and lets an exception from create() through.
// With loadStarted_ set, a later load() does nothing.
MpvPlayerEngine::MpvPlayerEngine(MpvEngineOptions options, QObject* parent)
    : PlayerEngine(parent), options_(std::move(options)), videoOutput_(options_.videoOutput) {
    loadStarted_ = true;
    create();
    loaded_.complete();
}

// Creates nothing yet: the player comes with load(), which the first open() also calls. Volume,
// rate and metadata observation set before then are kept for create().
MpvPlayerEngine::MpvPlayerEngine(Later, MpvEngineOptions options)
    : options_(std::move(options)), videoOutput_(options_.videoOutput) {}

std::shared_ptr<MpvPlayerEngine> MpvPlayerEngine::loadingLater(MpvEngineOptions options) {
    return std::shared_ptr<MpvPlayerEngine>(new MpvPlayerEngine(Later{}, std::move(options)));
}

void MpvPlayerEngine::load() {
    if (loadStarted_ || disposed_) return;
    loadStarted_ = true;
    // libmpv's some 190 libraries load on a pool thread; the player is created here after.
    auto loading = [](QPointer<MpvPlayerEngine> self) -> QCoro::Task<void> {
        // The engine comes in as a parameter because a coroutine keeps its parameters, while a
        // capture would die with the lambda. It is a QPointer since the engine may be deleted
        // while libmpv loads.
        std::exception_ptr error;
        try {
            co_await MpvLibrary::load();
        } catch (...) {
            error = std::current_exception();
        }
        if (self) self->finishLoad(error);
    }(QPointer<MpvPlayerEngine>(this));
    detachLogged(std::move(loading), kTag);
}

// Failures of the library load and of create() end in the same errorOccurred signal. loaded_
// completes in either case, so a waiting open() wakes up, finds no handle and returns false
// instead of hanging.
void MpvPlayerEngine::finishLoad(std::exception_ptr error) {
    if (!error && !disposed_) {
        try {
            create();
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error) {
        const QString text = Logger::describe(error);
        Logger::e(text, kTag);
        Q_EMIT errorOccurred(text);
    }
    loaded_.complete();
}

// The order matters: options such as config and terminal must be in place before libmpv is
// initialised, and the held-back volume and rate can be sent only once handle_ is set. If it
// throws, handle_ is null.
void MpvPlayerEngine::create() {
    // libmpv refuses to start under any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    handle_ = MpvLibrary::get().create();
    if (!handle_) throw PlayerEngineException("libmpv could not be created");
    const MpvEngineOptions& options = options_;
    if (!options.audioOutput.isEmpty()) setOption(handle_, P::ao, options.audioOutput);
    setOption(handle_, P::vo, options.videoOutput);
    // Stay at the end of a title (paused) instead of unloading it.
    setOption(handle_, P::keepOpen, u"yes"_s);
    // Feed and directory URLs must not make the engine run downloaders or scripts.
    setOption(handle_, P::ytdl, u"no"_s);
    setOption(handle_, P::loadScripts, u"no"_s);
    setOption(handle_, P::loadUnsafePlaylists, u"no"_s);
    // The user's own mpv configuration, the terminal and mpv's default keys stay out of this
    // player.
    setOption(handle_, P::config, u"no"_s);
    setOption(handle_, P::terminal, u"no"_s);
    // With nothing to play, after a stop or a failed load, libmpv then waits for the next file
    // instead of shutting down.
    setOption(handle_, P::idle, u"yes"_s);
    setOption(handle_, P::inputDefaultBindings, u"no"_s);
    // A cover picture is not a video.
    setOption(handle_, P::audioDisplay, u"no"_s);
    setOption(handle_, P::coverArtAuto, u"no"_s);

    if (const int rc = MpvLibrary::get().initialize(handle_); rc < 0) {
        MpvLibrary::get().terminateDestroy(handle_);
        // Cleared so that a later dispose() does not release the same handle twice.
        handle_ = nullptr;
        throw PlayerEngineException("libmpv could not be initialised: " +
                                    MpvEvent::errorText(rc).toStdString());
    }
    MpvLibrary::get().requestLogMessages(handle_, options.logLevel.toUtf8().constData());

    // Each property is observed under its own id. libmpv also reports the initial value of an
    // observed property, so listeners get a first state without asking for it.
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::pause), P::pause,
                                      MPV_FORMAT_FLAG);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::idleActive), P::idleActive,
                                      MPV_FORMAT_FLAG);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::eofReached), P::eofReached,
                                      MPV_FORMAT_FLAG);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::duration), P::duration,
                                      MPV_FORMAT_DOUBLE);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::timePos), P::timePos,
                                      MPV_FORMAT_DOUBLE);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::demuxerCacheTime),
                                      P::demuxerCacheTime, MPV_FORMAT_DOUBLE);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::volume), P::volume,
                                      MPV_FORMAT_DOUBLE);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::speed), P::speed,
                                      MPV_FORMAT_DOUBLE);
    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::trackList), P::trackList,
                                      MPV_FORMAT_NODE);

    MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::pausedForCache),
                                      P::pausedForCache, MPV_FORMAT_FLAG);

    MpvLibrary::get().setWakeupCallback(handle_, &MpvPlayerEngine::wakeup, this);
    // What was set while the player did not exist yet.
    if (pendingVolume_) setDouble(P::volume, *std::exchange(pendingVolume_, std::nullopt));
    if (pendingRate_) setDouble(P::speed, *std::exchange(pendingRate_, std::nullopt));
    // An observeMetadata() call made before the player existed only set this flag; the observation
    // itself starts here.
    if (observingMetadata_) {
        MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::metadata), P::metadata,
                                          MPV_FORMAT_STRING);
    }
    // The video controller makes its render context here, before anything can load.
    Q_EMIT handleCreated();
}

// Does nothing more when dispose() has already run, as handle_ is null then.
MpvPlayerEngine::~MpvPlayerEngine() {
    dispose();
}

void MpvPlayerEngine::wakeup(void* self) {
    // Runs on a libmpv thread: no mpv call here, only a post to the UI thread.
    auto* engine = static_cast<MpvPlayerEngine*>(self);
    // Many wake-ups can come before the UI thread gets to run; only the one that turns the flag
    // from false to true posts a drain. Qt drops a queued call whose object has been destroyed.
    if (!engine->drainPending_.exchange(true)) {
        QMetaObject::invokeMethod(engine, &MpvPlayerEngine::drain, Qt::QueuedConnection);
    }
}

void MpvPlayerEngine::drain() {
    // Cleared before the events are read: a wake-up during the loop then posts another drain.
    // Cleared afterwards, one arriving between the last read and the clearing would be lost, and
    // its events would lie unread.
    drainPending_ = false;
    // handle_ is tested on each pass because a slot called from handleEvent() may dispose of the
    // engine. A time-out of 0 makes waitEvent return at once when the queue is empty, so the UI
    // thread does not block.
    while (handle_) {
        const mpv_event* raw = MpvLibrary::get().waitEvent(handle_, 0);
        if (!raw || raw->event_id == MPV_EVENT_NONE) break;
        handleEvent(MpvEvent::from(*raw));
    }
}

void MpvPlayerEngine::handleEvent(const MpvEvent& event) {
    using Kind = MpvEvent::Kind;
    switch (event.kind) {
        case Kind::propertyChange:
            handleProperty(event);
            break;
        case Kind::startFile:
            // Kept because the file-loaded event names no entry; it belongs to the entry started
            // last.
            if (event.playlistEntryId) currentEntry_ = *event.playlistEntryId;
            eofReached_ = false;
            // A file starting means the player is not idle, even when libmpv folded the idle
            // state of a stop right before it away.
            idle_ = false;
            updatePlaying();
            break;
        case Kind::fileLoaded:
            entryFinished(currentEntry_, true);
            break;
        case Kind::endFile:
            // The error signal goes out before the open completes with false, so listeners know
            // the reason first. The location is put in front when the entry is still remembered.
            if (event.endReason == MpvEvent::EndReason::error) {
                const QString location = event.playlistEntryId
                                             ? entryLocations_.value(*event.playlistEntryId)
                                             : QString();
                const QString reason = MpvEvent::errorText(event.error);
                Q_EMIT errorOccurred(location.isEmpty() ? reason
                                                        : u"%1: %2"_s.arg(location, reason));
            }
            if (event.playlistEntryId) entryFinished(*event.playlistEntryId, false);
            break;
        case Kind::commandReply:
            handleCommandReply(event);
            break;
        case Kind::logMessage:
            Logger::w(u"[%1] %2"_s.arg(event.logPrefix, event.logText), kTag);
            break;
        // No further event will settle the opens still waiting, so they end with false.
        case Kind::shutdown:
            completeAllOpens();
            break;
        default:
            break;
    }
}

void MpvPlayerEngine::handleProperty(const MpvEvent& event) {
    const auto id = static_cast<P::Observed>(event.replyUserdata);
    // When a property has no value both pointers are null: flags then count as false, numbers send
    // no signal, and the track list is reported as empty.
    const bool* flag = std::get_if<bool>(&event.value);
    const double* number = std::get_if<double>(&event.value);
    switch (id) {
        case P::Observed::pause:
            paused_ = flag && *flag;
            updatePlaying();
            break;
        case P::Observed::idleActive:
            idle_ = flag && *flag;
            updatePlaying();
            break;
        case P::Observed::eofReached: {
            const bool reached = flag && *flag;
            // Completion is the rising edge within one entry.
            if (reached && !eofReached_) {
                eofReached_ = true;
                Q_EMIT completed(true);
            } else if (!reached) {
                eofReached_ = false;
            }
            // Worked out after the completed signal, because a listener may have called play() in
            // it, which clears eofReached_ again.
            updatePlaying();
            break;
        }
        case P::Observed::duration:
            if (number) Q_EMIT durationChanged(secondsToDuration(*number));
            break;
        case P::Observed::timePos:
            if (number) Q_EMIT positionChanged(secondsToDuration(*number));
            break;
        case P::Observed::demuxerCacheTime:
            if (number) Q_EMIT bufferChanged(secondsToDuration(*number));
            break;
        case P::Observed::volume:
            if (number) Q_EMIT volumeChanged(*number);
            break;
        case P::Observed::speed:
            if (number) Q_EMIT rateChanged(*number);
            break;
        case P::Observed::trackList:
            if (auto* tracks = std::get_if<QList<EngineTrack>>(&event.value))
                Q_EMIT tracksChanged(*tracks);
            else
                Q_EMIT tracksChanged({});
            break;
        // Waiting for the cache is reported on its own and does not change the playing state.
        case P::Observed::pausedForCache:
            Q_EMIT bufferingChanged(flag && *flag);
            break;
        case P::Observed::metadata:
            if (!observingMetadata_) break;  // a late value after unobserving
            // Keeps the previous title's metadata from being taken for the new one's. If entry 4
            // is current while the newest open got entry 5, texts are dropped until 5 starts.
            // Until the reply names an entry, latestEntry_ is empty and equals no number, so texts
            // are dropped then too.
            if (latestOpen_ != 0 && latestEntry_ != currentEntry_) break;
            if (auto* text = std::get_if<QString>(&event.value)) Q_EMIT metadataChanged(*text);
            break;
    }
}

void MpvPlayerEngine::handleCommandReply(const MpvEvent& event) {
    auto it = opens_.find(event.replyUserdata);
    // Either the reply belongs to another command or the open has already been ended, for instance
    // by stop(). Only a failure is worth a log line.
    if (it == opens_.end()) {
        if (event.error < 0)
            Logger::i(u"mpv command failed: "_s + MpvEvent::errorText(event.error), kTag);
        return;
    }
    // Without an entry id no later event could be matched to this open, so that counts as a
    // failure as well.
    if (event.error < 0 || !event.playlistEntryId) {
        Q_EMIT errorOccurred(
            u"%1: %2"_s.arg(it->second.location, MpvEvent::errorText(event.error)));
        it->second.done.complete(false);
        opens_.erase(it);
        return;
    }
    const std::int64_t entry = *event.playlistEntryId;
    // A late reply to an older open must not change which entry's metadata is let through.
    if (event.replyUserdata == latestOpen_) latestEntry_ = entry;
    entryLocations_.insert(entry, it->second.location);
    // With entries 1 to 65 stored and 65 the newest, those below 33 are removed and 33 stay.
    if (entryLocations_.size() > 64) {
        // Only recent entries can still report; forget the oldest ones.
        for (auto e = entryLocations_.begin(); e != entryLocations_.end();) {
            e = e.key() < entry - 32 ? entryLocations_.erase(e) : std::next(e);
        }
    }
    // The file may have loaded or failed before this reply was handled; its result is then already
    // here. The earliest record wins: an entry that loaded and then ended has true before false,
    // and the open gets true.
    for (const auto& [finished, loaded] : finishedEntries_) {
        if (finished == entry) {
            it->second.done.complete(loaded);
            opens_.erase(it);
            return;
        }
    }
    // Nothing known yet: entryFinished() finds the open by this number later.
    it->second.entry = entry;
}

void MpvPlayerEngine::entryFinished(std::int64_t entry, bool loaded) {
    for (auto it = opens_.begin(); it != opens_.end(); ++it) {
        if (it->second.entry == entry) {
            it->second.done.complete(loaded);
            opens_.erase(it);
            return;
        }
    }
    // The loadfile reply has not arrived yet: remember the entry for it.
    finishedEntries_.emplace_back(entry, loaded);
    // Entries whose open is already settled land here too, such as a loaded title reaching its
    // end, so the list needs a limit.
    if (finishedEntries_.size() > kFinishedEntriesKept) finishedEntries_.pop_front();
}

void MpvPlayerEngine::completeAllOpens() {
    // The opens are moved out first, so that a new open made in response to a completion goes into
    // opens_ and not into the map being walked. The clear() is there because a moved-from map has
    // no guaranteed content.
    auto opens = std::move(opens_);
    opens_.clear();
    for (auto& [id, open] : opens) open.done.complete(false);
}

void MpvPlayerEngine::updatePlaying() {
    // A title kept open at its end is neither paused nor idle, but nothing plays.
    const bool playing = !paused_ && !idle_ && !eofReached_;
    // Several events can lead to the same state, as when a title is paused after its end; only a
    // real change is signalled. playing_ is updated before the signal, so a nested call compares
    // with the new state.
    if (playing == playing_) return;
    playing_ = playing;
    Q_EMIT playingChanged(playing);
}

// Without a player the command is dropped silently. libmpv reads the arguments up to a null
// pointer, hence the extra element; the reply number comes back in the command's reply event.
void MpvPlayerEngine::command(std::initializer_list<const char*> args, std::uint64_t reply) {
    if (!handle_) return;
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    const int rc = MpvLibrary::get().commandAsync(handle_, reply, argv.data());
    if (rc < 0) Logger::w(u"mpv command could not be queued: "_s + MpvEvent::errorText(rc), kTag);
}

void MpvPlayerEngine::setFlag(const char* name, bool value) {
    if (!handle_) return;
    // libmpv's flag format is an int, so a bool's address would not do. The value is copied during
    // the call, which is why a local variable is enough.
    int flag = value ? 1 : 0;
    MpvLibrary::get().setPropertyAsync(handle_, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayerEngine::setDouble(const char* name, double value) {
    if (!handle_) return;
    MpvLibrary::get().setPropertyAsync(handle_, 0, name, MPV_FORMAT_DOUBLE, &value);
}

QCoro::Task<bool> MpvPlayerEngine::open(QString location) {
    if (!handle_ && !disposed_) {
        load();
        // The engine can be deleted while the load is awaited; after the wait no member may be
        // touched until this pointer has been tested.
        QPointer<MpvPlayerEngine> self(this);
        co_await loaded_.future();
        if (!self) co_return false;
    }
    // Reached when loading failed or the engine has been disposed of.
    if (!handle_) co_return false;
    const std::uint64_t reply = nextReply_++;
    latestOpen_ = reply;
    // Emptied until the reply names the new entry, which holds back metadata of the title being
    // replaced.
    latestEntry_.reset();
    Completer<bool> done;
    // Event handlers complete the copy in the map while this coroutine awaits the local one; both
    // stand for the same result.
    opens_.emplace(reply, PendingOpen{done, location, std::nullopt});
    const QByteArray utf8 = location.toUtf8();
    command({P::loadfile, utf8.constData(), P::loadfileReplace}, reply);
    // libmpv keeps "pause" across loads: a title opened after a pause would stay silent.
    setFlag(P::pause, false);
    // No member is used after this wait, so the engine may go in the meantime: dispose() ends the
    // open with false.
    co_return co_await done.future();
}

// At a kept end the seek is queued before the unpause, so playback resumes at the start.
// eofReached_ is cleared by hand, so a second call before libmpv reports back does not seek again.
void MpvPlayerEngine::play() {
    if (eofReached_) {
        // At the end of a title kept open, playing starts it again.
        eofReached_ = false;
        command({P::seek, "0", P::seekAbsolute});
    }
    setFlag(P::pause, false);
}

void MpvPlayerEngine::pause() {
    setFlag(P::pause, true);
}

// At a kept end, switching pause alone would not go back to the start, so play() takes over.
// Otherwise libmpv does the switching itself, and paused_, which may lag behind, is not consulted.
void MpvPlayerEngine::playOrPause() {
    if (eofReached_) {
        play();
        return;
    }
    command({P::cycle, P::pause});
}

void MpvPlayerEngine::seek(Duration position) {
    // Six decimals keep every microsecond: 1500000 is sent as 1.500000. QByteArray::number writes
    // a decimal point whatever the locale.
    const QByteArray seconds = QByteArray::number(double(position.count()) / 1e6, 'f', 6);
    command({P::seek, seconds.constData(), P::seekAbsolute});
}

// Before the player exists the value is only stored, the last one winning, and create() sends it.
// After dispose() it is neither stored nor sent.
void MpvPlayerEngine::setVolume(double volume) {
    if (!handle_ && !disposed_) pendingVolume_ = volume;
    setDouble(P::volume, volume);
}

void MpvPlayerEngine::setRate(double rate) {
    if (!handle_ && !disposed_) pendingRate_ = rate;
    setDouble(P::speed, rate);
}

void MpvPlayerEngine::stop() {
    command({P::stop});
    // Stopped now: an open right after the stop may leave libmpv no idle state to report, and
    // playing must still change (to false here, to true as the next file starts).
    idle_ = true;
    updatePlaying();
    // Whatever was still loading is over.
    completeAllOpens();
}

// Before the player exists this answers with the stored volume, or 100. After dispose() it throws.
// Otherwise libmpv is asked directly and the call waits for the answer, unlike the setters.
double MpvPlayerEngine::volume() {
    // libmpv starts at full volume.
    if (!handle_ && !disposed_) return pendingVolume_.value_or(100.0);
    if (!handle_) throw PlayerEngineException("the engine is released");
    double value = 0;
    const int rc = MpvLibrary::get().getProperty(handle_, P::volume, MPV_FORMAT_DOUBLE, &value);
    if (rc < 0)
        throw PlayerEngineException("volume unreadable: " + MpvEvent::errorText(rc).toStdString());
    return value;
}

void MpvPlayerEngine::observeMetadata(bool on) {
    if (on == observingMetadata_ || disposed_) return;
    observingMetadata_ = on;
    if (!handle_) return;  // switched on at the player's creation
    if (on) {
        MpvLibrary::get().observeProperty(handle_, observedId(P::Observed::metadata), P::metadata,
                                          MPV_FORMAT_STRING);
    } else {
        // Changes already queued can still arrive after this; handleProperty() drops them by
        // testing observingMetadata_.
        MpvLibrary::get().unobserveProperty(handle_, observedId(P::Observed::metadata));
    }
}

// Can be called repeatedly, and before the player was ever created; only a call that finds a
// handle releases anything.
void MpvPlayerEngine::dispose() {
    if (!disposed_) {
        disposed_ = true;
        // An open waiting for the load ends; a load still running creates nothing.
        loaded_.complete();
    }
    if (!handle_) return;
    mpv_handle* handle = handle_;
    // The hook gets a handle that is still alive, because a render context has to be freed before
    // its player is destroyed. The exchange makes sure the hook runs only once.
    if (auto hook = std::exchange(beforeRelease_, nullptr)) hook(handle);
    // From here on commands, setters and a drain() already posted find no player and do nothing.
    handle_ = nullptr;
    // After this returns libmpv calls no more wake-ups, so no drain can reach a freed handle.
    MpvLibrary::get().setWakeupCallback(handle, nullptr, nullptr);
    MpvLibrary::get().terminateDestroy(handle);
    // With the player gone no event can settle these opens, so their callers get false now.
    completeAllOpens();
}
