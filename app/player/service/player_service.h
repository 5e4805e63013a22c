#pragma once

#include "common/data/audio.h"
#include "platform/clock.h"
#include "player/data/duration.h"
#include "player/data/player_change.h"
#include "player/data/player_message.h"
#include "player/data/player_options.h"
#include "player/data/queue.h"
#include "player/data/repeat_mode.h"
#include "player/engine/engine_track.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include <qcoro/qcorotask.h>

class PlayerEngine;
class VideoController;
class PlayerStateStore;
class PlayerColorTracker;
class PauseTimer;
class TitleReporter;
class CoverSource;
class DownloadPathSource;

// Playback and the queue: owns the engine for the life of the process, keeps the queue,
// the current and next audio, repeat, shuffle, rate, volume and position, and publishes
// their changes on `changed`. Tells the colour tracker of each new audio, saves and restores
// through the state store, and drops the pause timer when the player goes. The messages of
// the store and the timer come out of `message` with its own.
// Everything runs on the UI thread; operations may interleave at their waiting points.
class PlayerService : public QObject {
    Q_OBJECT
public:
    // Set by the system media-controls bridge; each one is optional.
    struct MediaControlsCallbacks {
        std::function<void(bool isPlaying, std::optional<AudioType> audioType, bool queueNotEmpty)>
            onPlayingState;
        std::function<void(std::optional<Duration> duration)> onDuration;
        std::function<void(const Audio& audio, const std::optional<QUrl>& artUri)> onMetadata;
        std::function<void(std::optional<Duration> position)> onPosition;
        std::function<void(double rate)> onRate;
        std::function<void()> onStop;
    };

    // The name of the queue that inserting into an empty queue starts.
    static const QString insertedAudioQueueName;

    // `reporter`, `covers` and `downloads` may be null: then nothing is reported, no
    // media-controls art is found and episodes play from their URL.
    PlayerService(std::shared_ptr<PlayerEngine> engine, std::shared_ptr<PlayerStateStore> store,
                  std::shared_ptr<PlayerColorTracker> colors,
                  std::shared_ptr<PauseTimer> pauseTimer, std::shared_ptr<TitleReporter> reporter,
                  std::shared_ptr<CoverSource> covers,
                  std::shared_ptr<DownloadPathSource> downloads, PlayerOptions options = {},
                  Clock* clock = nullptr, QObject* parent = nullptr);
    ~PlayerService() override;

    // --- State ------------------------------------------------------------------------
    const std::optional<Audio>& audio() const { return audio_; }
    const Queue& queue() const { return queue_; }
    const Queue& savedQueue() const { return savedQueue_; }
    const std::optional<Audio>& nextAudio() const { return nextAudio_; }
    bool isPlaying() const { return isPlaying_; }
    bool isVideo() const { return isVideo_; }
    std::optional<Duration> position() const { return position_; }
    std::optional<Duration> duration() const { return duration_; }
    std::optional<Duration> buffer() const { return buffer_; }
    RepeatMode playlistMode() const { return playlistMode_; }
    bool shuffle() const { return shuffle_; }
    double volume() const { return volume_; }
    double rate() const { return rate_; }
    bool firstPlay() const { return firstPlay_; }
    PlayerEngine* engine() const { return engine_.get(); }
    // What draws the engine's video; null where nothing does (tests, no video output).
    const std::shared_ptr<VideoController>& videoController() const { return videoController_; }
    void setVideoController(std::shared_ptr<VideoController> controller) {
        videoController_ = std::move(controller);
    }

    // --- Playback -----------------------------------------------------------------------
    // Subscribes to the engine where not yet subscribed, takes the engine's volume and, on
    // the first start, restores the saved state and the podcast positions.
    QCoro::Task<void> init();
    // Starts loading the engine's player ahead of the first title (it loads then otherwise).
    void loadEngine();
    // Plays `audios` from `index` (else the first) as the queue `listName`.
    QCoro::Task<void> play(QList<Audio> audios, QString listName, std::optional<int> index = {});
    QCoro::Task<void> playOrPause();
    QCoro::Task<void> resume();
    QCoro::Task<void> pause();
    QCoro::Task<void> seek(Duration position);
    QCoro::Task<void> playNext();
    QCoro::Task<void> playPrevious();

    // --- Queue --------------------------------------------------------------------------
    void setQueue(const Queue& queue);
    QCoro::Task<void> insertIntoQueue(QList<Audio> audios);
    QCoro::Task<void> moveAudioInQueue(int oldIndex, int newIndex);
    QCoro::Task<void> remove(Audio audio);
    void clearQueue();

    // --- Modes and levels -----------------------------------------------------------------
    QCoro::Task<void> setShuffle(bool value);
    void setPlaylistMode();
    QCoro::Task<void> setRate(double rate);
    QCoro::Task<void> setVolume(double volume);

    // --- Media controls ---------------------------------------------------------------------
    QCoro::Task<void> setMediaControlsMetaData(Audio audio);
    void registerMediaControlsCallBacks(MediaControlsCallbacks callbacks);

    // --- Lifecycle --------------------------------------------------------------------------
    QCoro::Task<void> stop();
    QCoro::Task<void> dispose(bool disposePlayer);
    QCoro::Task<void> shutdown();

    // --- Saved state -------------------------------------------------------------------------
    // Saves the state and the current episode's position.
    QCoro::Task<void> persistPlayerState();
    // Stops and forgets the saved state.
    QCoro::Task<void> resetPlayerState();
    // Stores the current podcast episode's position.
    QCoro::Task<void> safeCurrentAudioPosition();

    // The saved tags of an audio changed: the current audio, the queue and the media controls
    // take the new copy.
    void updateAudio(const Audio& changed);

    // --- Setters used by the engine handlers and the restore -----------------------------------
    void setPosition(std::optional<Duration> value);
    void setDuration(std::optional<Duration> value);
    void setBuffer(std::optional<Duration> value);
    void setIsPlaying(bool value);

Q_SIGNALS:
    void changed(const PlayerChange& change);
    // Each newly set audio, also none.
    void newAudio(const std::optional<Audio>& audio);
    // Texts for the user and failures.
    void message(const PlayerMessage& message);
    // The player is shutting down: what it keeps for its media (the screen's wake lock) goes.
    void shuttingDown();

private:
    enum Subscription {
        playingSub,
        errorSub,
        durationSub,
        positionSub,
        bufferSub,
        completedSub,
        volumeSub,
        rateSub,
        tracksSub,
        subscriptionCount
    };

    void publish(PlayerChange change) { Q_EMIT changed(change); }
    void publishError(std::exception_ptr error);
    // Tells the user that `audio` failed, naming it.
    void publishAudioFailure(const QString& engineText, const Audio& audio);
    // After `audio_` could not be opened: the queue goes on as after its end.
    QCoro::Task<void> moveOnAfterFailure();

    QCoro::Task<void> _play(std::optional<Duration> newPosition = {});
    void _setAudio(std::optional<Audio> audio);
    void _estimateNext();
    void setNextAudio(std::optional<Audio> next);
    QCoro::Task<void> insertOne(Audio audio);
    QCoro::Task<void> onCompleted();
    void onTracks(const QList<EngineTrack>& tracks);
    void setIsVideo(bool value);
    void restoreDipVolume();
    // The volume the user chose, also while a restored position is reached muted.
    double userVolume() const { return dipUserVolume_.value_or(volume_); }

    QCoro::Task<void> _loadPlayerState();

    std::shared_ptr<PlayerEngine> engine_;
    std::shared_ptr<VideoController> videoController_;
    std::shared_ptr<PlayerStateStore> store_;
    std::shared_ptr<PlayerColorTracker> colors_;
    std::shared_ptr<PauseTimer> pauseTimer_;
    std::shared_ptr<TitleReporter> reporter_;
    std::shared_ptr<CoverSource> covers_;
    std::shared_ptr<DownloadPathSource> downloads_;
    PlayerOptions options_;
    Clock& clock_;

    std::optional<Audio> audio_;
    Queue queue_;
    Queue savedQueue_;
    std::optional<Audio> nextAudio_;
    bool isPlaying_ = false;
    bool isVideo_ = false;
    std::optional<Duration> position_ = Duration::zero();
    std::optional<Duration> duration_;
    std::optional<Duration> buffer_ = Duration::zero();
    RepeatMode playlistMode_ = RepeatMode::none;
    bool shuffle_ = false;
    double volume_ = 100.0;
    double rate_ = 1.0;
    bool firstPlay_ = true;
    std::array<QMetaObject::Connection, subscriptionCount> subscriptions_;
    MediaControlsCallbacks callbacks_;

    // Each _play takes a new generation; a newer play or a stop supersedes older ones.
    std::uint64_t playGeneration_ = 0;
    // While a restored position is reached muted: the user's volume and the play that owns the dip.
    std::optional<double> dipUserVolume_;
    std::uint64_t dipOwner_ = 0;
    // The play whose open is under way, and what the engine reported as failed during it.
    std::uint64_t openingGeneration_ = 0;
    std::optional<QString> openError_;
    // Titles in a row that could not be opened: a queue of nothing but those stops after a round.
    qsizetype failedInARow_ = 0;
    std::mt19937 random_;
};
