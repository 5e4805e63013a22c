#pragma once

#include "common/data/audio.h"
#include "common/data/audio_type.h"
#include "platform/plugins/media_session_plugin.h"
#include "player/data/duration.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class PlatformPlugins;
class PlayerService;

// Keeps the system's media session in step with the player and sends the session's commands
// back to the player. Lives on the UI thread for the life of the process.
class MediaControlsHandler : public QObject {
    Q_OBJECT
public:
    enum class MediaAction { skipToPrevious, rewind, play, pause, fastForward, skipToNext };

    // The player operations the commands run.
    struct Operations {
        std::function<QCoro::Task<void>()> playOrPause;
        std::function<QCoro::Task<void>()> pause;
        std::function<QCoro::Task<void>()> playNext;
        std::function<QCoro::Task<void>()> playPrevious;
        std::function<QCoro::Task<void>(Duration)> seek;
    };

    static const QString tag;
    // What an audio without a title is shown as.
    static const QString fallbackTitle;

    MediaControlsHandler(std::shared_ptr<MediaSessionPlugin> session, Operations operations,
                         QObject* parent = nullptr);

    const QList<MediaAction>& controls() const { return controls_; }
    const MediaSessionState& playbackState() const { return state_; }
    const std::optional<MediaSessionItem>& mediaItem() const { return item_; }
    MediaSessionPlugin* session() const { return session_.get(); }

    // --- From the player --------------------------------------------------------------------
    void setPlayingState(bool isPlaying, std::optional<AudioType> audioType, bool queueNotEmpty);
    void setDuration(std::optional<Duration> duration);
    // `knownDuration` stands in for an audio without `durationMs`.
    void setMetadata(const Audio& audio, const std::optional<QUrl>& artUri,
                     std::optional<Duration> knownDuration = std::nullopt);
    void setPosition(std::optional<Duration> position);
    void setRate(double rate);
    void stop();

    // --- From the system --------------------------------------------------------------------
    // Plays when not playing; a play key while playing changes nothing.
    void play();
    void playPause();
    void pause();
    void skipToNext();
    void skipToPrevious();
    // A position outside the shown item (negative, or beyond a known duration) is ignored.
    void seek(qint64 positionMs);
    // Relative to the shown position: not below zero, and not beyond the item's duration
    // when one is known.
    void seekBy(qint64 offsetMs);

private:
    void publishState();
    void run(const std::function<QCoro::Task<void>()>& operation);

    std::shared_ptr<MediaSessionPlugin> session_;
    Operations operations_;
    QList<MediaAction> controls_;
    MediaSessionState state_;
    std::optional<MediaSessionItem> item_;
    // The item is a live stream: no length, no seeking.
    bool live_ = false;
    quint64 itemCount_ = 0;
};

// Starts the media session from `plugins` with a handler over the player's operations and
// gives the player the handler's callbacks. A session that cannot be had is logged once and
// replaced by one that does nothing: the player works without the system's controls.
QCoro::Task<std::shared_ptr<MediaControlsHandler>> registerMediaControlsHandler(
    std::shared_ptr<PlayerService> player, PlatformPlugins& plugins);
