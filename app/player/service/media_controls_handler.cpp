#include "player/service/media_controls_handler.h"

#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/noop_media_session.h"
#include "platform/plugins/platform_plugins.h"
#include "player/service/player_service.h"

#include <algorithm>
#include <chrono>
#include <exception>

using namespace Qt::StringLiterals;

const QString MediaControlsHandler::tag = u"MediaControlsHandler"_s;
const QString MediaControlsHandler::fallbackTitle = u"Tavelune"_s;

namespace {
using Action = MediaControlsHandler::MediaAction;

qint64 mediaControlsMs(Duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}
}  // namespace

MediaControlsHandler::MediaControlsHandler(std::shared_ptr<MediaSessionPlugin> session,
                                           Operations operations, QObject* parent)
    : QObject(parent), session_(std::move(session)), operations_(std::move(operations)) {
    connect(session_.get(), &MediaSessionPlugin::playRequested, this, &MediaControlsHandler::play);
    connect(session_.get(), &MediaSessionPlugin::playPauseRequested, this,
            &MediaControlsHandler::playPause);
    connect(session_.get(), &MediaSessionPlugin::pauseRequested, this,
            &MediaControlsHandler::pause);
    connect(session_.get(), &MediaSessionPlugin::nextRequested, this,
            &MediaControlsHandler::skipToNext);
    connect(session_.get(), &MediaSessionPlugin::previousRequested, this,
            &MediaControlsHandler::skipToPrevious);
    connect(session_.get(), &MediaSessionPlugin::seekRequested, this, &MediaControlsHandler::seek);
    connect(session_.get(), &MediaSessionPlugin::seekByRequested, this,
            &MediaControlsHandler::seekBy);
    // Stop is left to the session: the system dropping its display must not stop the player.

    controls_ = {Action::skipToPrevious, Action::rewind, Action::play, Action::fastForward,
                 Action::skipToNext};
    state_.playing = false;
    publishState();
}

void MediaControlsHandler::publishState() {
    state_.canGoNext = controls_.contains(Action::skipToNext);
    state_.canGoPrevious = controls_.contains(Action::skipToPrevious);
    // The play-or-pause control is always offered; seeking always is a system action.
    state_.canPlay = true;
    state_.canPause = true;
    // A live stream has no length to seek in.
    state_.canSeek = !live_;
    session_->setPlaybackState(state_);
}

void MediaControlsHandler::setPlayingState(bool isPlaying, std::optional<AudioType> audioType,
                                           bool queueNotEmpty) {
    const Action toggle = isPlaying ? Action::pause : Action::play;
    if (audioType == AudioType::podcast) {
        controls_ = {Action::rewind, toggle, Action::fastForward};
    } else if (queueNotEmpty && audioType != AudioType::radio) {
        controls_ = {Action::skipToPrevious, toggle, Action::skipToNext};
    } else {
        controls_ = {toggle};
    }
    state_.playing = isPlaying;
    // Without an audio nothing is loaded, whatever played before.
    state_.idle = !audioType;
    publishState();
}

void MediaControlsHandler::setDuration(std::optional<Duration> duration) {
    // The length a live stream reports is only what it has buffered so far.
    if (!item_ || live_) return;
    item_->durationMs = duration ? std::optional(mediaControlsMs(*duration)) : std::nullopt;
    session_->setMediaItem(item_);
}

void MediaControlsHandler::setMetadata(const Audio& audio, const std::optional<QUrl>& artUri,
                                       std::optional<Duration> knownDuration) {
    MediaSessionItem item;
    // Each item gets an id of its own, so that a seek meant for an earlier one is refused.
    item.id = QString::number(++itemCount_);
    const QString title = audio.title().value_or(QString());
    item.title = title.isEmpty() ? fallbackTitle : title;
    live_ = audio.audioType() == AudioType::radio;
    // A station has no artist: its language or copyright is none, and only an announced
    // title names one.
    item.artist = live_ ? audio.artist().value_or(QString())
                        : audio.artist().value_or(
                              audio.copyright().value_or(audio.language().value_or(QString())));
    // A stream has no length: what it reports grows with its buffer.
    if (live_) {
        item.durationMs.reset();
    } else if (audio.durationMs()) {
        item.durationMs = qint64(*audio.durationMs());
    } else if (knownDuration) {
        // The engine often reports the duration before the item exists.
        item.durationMs = mediaControlsMs(*knownDuration);
    }
    item.artUri = artUri;
    item_ = std::move(item);
    session_->setMediaItem(item_);
    publishState();
}

void MediaControlsHandler::setPosition(std::optional<Duration> position) {
    state_.positionMs = position ? mediaControlsMs(*position) : 0;
    session_->setPlaybackState(state_);
}

void MediaControlsHandler::setRate(double rate) {
    if (rate == state_.rate) return;
    state_.rate = rate;
    session_->setPlaybackState(state_);
}

void MediaControlsHandler::stop() {
    state_.idle = true;
    // What played is gone: the next play shows its own item, never this one.
    item_.reset();
    live_ = false;
    session_->setMediaItem(item_);
    publishState();
}

void MediaControlsHandler::run(const std::function<QCoro::Task<void>()>& operation) {
    if (!operation) return;
    // Like a click: nobody waits, a failure is logged.
    detachLogged(operation(), tag);
}

void MediaControlsHandler::play() {
    if (!state_.playing) run(operations_.playOrPause);
}

void MediaControlsHandler::playPause() {
    run(operations_.playOrPause);
}

void MediaControlsHandler::pause() {
    run(operations_.pause);
}

void MediaControlsHandler::skipToNext() {
    run(operations_.playNext);
}

void MediaControlsHandler::skipToPrevious() {
    run(operations_.playPrevious);
}

void MediaControlsHandler::seek(qint64 positionMs) {
    const std::optional<qint64> durationMs = item_ ? item_->durationMs : std::nullopt;
    if (positionMs < 0 || (durationMs && positionMs > *durationMs)) {
        Logger::w(u"Seek to "_s + QString::number(positionMs) + u" ms ignored: outside the item"_s,
                  tag);
        return;
    }
    if (!operations_.seek) return;
    const Duration position = std::chrono::milliseconds(positionMs);
    run([this, position] { return operations_.seek(position); });
}

void MediaControlsHandler::seekBy(qint64 offsetMs) {
    // Any offset past a day is as good as a day, and cannot overflow.
    constexpr qint64 dayMs = 24LL * 60 * 60 * 1000;
    qint64 target = std::max<qint64>(0, state_.positionMs + std::clamp(offsetMs, -dayMs, dayMs));
    const std::optional<qint64> durationMs = item_ ? item_->durationMs : std::nullopt;
    if (durationMs) target = std::min(target, *durationMs);
    if (!operations_.seek) return;
    const Duration position = std::chrono::milliseconds(target);
    run([this, position] { return operations_.seek(position); });
}

QCoro::Task<std::shared_ptr<MediaControlsHandler>> registerMediaControlsHandler(
    std::shared_ptr<PlayerService> player, PlatformPlugins& plugins) {
    PlayerService* service = player.get();
    // A command that arrives while the player is being torn down does nothing.
    std::weak_ptr<PlayerService> weakPlayer = player;
    const auto forward = [weakPlayer](QCoro::Task<void> (PlayerService::*operation)()) {
        return [weakPlayer, operation]() -> QCoro::Task<void> {
            if (auto p = weakPlayer.lock()) co_await (p.get()->*operation)();
        };
    };
    MediaControlsHandler::Operations operations{
        .playOrPause = forward(&PlayerService::playOrPause),
        .pause = forward(&PlayerService::pause),
        .playNext = forward(&PlayerService::playNext),
        .playPrevious = forward(&PlayerService::playPrevious),
        .seek = [weakPlayer](Duration position) -> QCoro::Task<void> {
            if (auto p = weakPlayer.lock()) co_await p->seek(position);
        },
    };
    std::shared_ptr<MediaControlsHandler> handler;
    try {
        handler =
            std::make_shared<MediaControlsHandler>(plugins.get<MediaSessionPlugin>(), operations);
    } catch (const std::exception& e) {
        Logger::w(u"No system media controls, playback goes on without them: "_s +
                      QString::fromUtf8(e.what()),
                  MediaControlsHandler::tag);
    } catch (...) {
        Logger::w(u"No system media controls, playback goes on without them"_s,
                  MediaControlsHandler::tag);
    }
    if (!handler) {
        handler = std::make_shared<MediaControlsHandler>(std::make_shared<NoopMediaSession>(),
                                                         operations);
    }

    // The player owns the callbacks and outlives nothing of the handler's: hold it weakly.
    std::weak_ptr<MediaControlsHandler> weak = handler;
    PlayerService::MediaControlsCallbacks callbacks;
    callbacks.onPlayingState = [weak](bool isPlaying, std::optional<AudioType> audioType,
                                      bool queueNotEmpty) {
        if (auto h = weak.lock()) h->setPlayingState(isPlaying, audioType, queueNotEmpty);
    };
    callbacks.onDuration = [weak](std::optional<Duration> duration) {
        if (auto h = weak.lock()) h->setDuration(duration);
    };
    callbacks.onMetadata = [weak, service](const Audio& audio, const std::optional<QUrl>& artUri) {
        if (auto h = weak.lock()) h->setMetadata(audio, artUri, service->duration());
    };
    callbacks.onPosition = [weak](std::optional<Duration> position) {
        if (auto h = weak.lock()) h->setPosition(position);
    };
    callbacks.onRate = [weak](double rate) {
        if (auto h = weak.lock()) h->setRate(rate);
    };
    callbacks.onStop = [weak] {
        if (auto h = weak.lock()) h->stop();
    };
    service->registerMediaControlsCallBacks(std::move(callbacks));
    // The saved rate was restored before the callbacks existed.
    handler->setRate(service->rate());
    co_return handler;
}
