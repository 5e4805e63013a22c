#pragma once

#include "platform/state/watch.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/is_video_manager.h"
#include "player/manager/play_pause_manager.h"

#include <QObject>

#include <memory>

class StateScope;
class WakeLockPlugin;

// The one holder of the screen's wake lock for video: held exactly while a video plays,
// released on pause, at the end, on stop, for an audio without video and when the player
// shuts down. The video views keep none of their own, so moving the video between the bar
// and the full-window player neither drops nor doubles it.
class VideoWakeLock : public QObject {
    Q_OBJECT
public:
    VideoWakeLock(StateScope& scope, std::shared_ptr<WakeLockPlugin> lock,
                  QObject* parent = nullptr);
    ~VideoWakeLock() override;

    // Whether the lock is taken (or being taken).
    bool held() const { return held_; }

private:
    void refresh();
    void apply();

    std::shared_ptr<WakeLockPlugin> lock_;
    Watch<CurrentAudioManager> audio_;
    Watch<IsVideoManager> isVideo_;
    Watch<PlayPauseManager> isPlaying_;
    bool shutDown_ = false;
    // Stopping resets the player without a playing change: nothing plays until the next one.
    bool stopped_ = false;
    bool wanted_ = false;
    bool held_ = false;
    bool busy_ = false;
};
