#pragma once

#include "common/data/audio.h"

#include "player/view/simple_full_height_video_player.h"
#include "player/view/video_overlay_controls.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class StateScope;

// The video in the full-window player, with its overlay controls. Each new media (by its URL)
// gets a new video view. The video's full screen ends when this view goes.
class FullWindowVideoPlayer : public QWidget {
    Q_OBJECT
public:
    FullWindowVideoPlayer(StateScope& scope, std::optional<Audio> audio, bool active,
                          QWidget* parent = nullptr);
    ~FullWindowVideoPlayer() override;

    void setAudio(std::optional<Audio> audio, bool active);
    // A station's title, else title, album and artist joined by " - " (both separators kept).
    static QString videoTitle(const std::optional<Audio>& audio);

    SimpleFullHeightVideoPlayer* player() const { return player_; }
    VideoOverlayControls* overlayControls() const { return overlay_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    StateScope& scope_;
    std::optional<Audio> audio_;
    bool active_;
    QPointer<SimpleFullHeightVideoPlayer> player_;
    QPointer<VideoOverlayControls> overlay_;
};
