#pragma once

#include "common/data/audio.h"
#include "player/view/player_position.h"

#include "player/view/full_window_player_header_bar.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class StateScope;

class FullWindowVideoPlayer;
class QVBoxLayout;

// The full-window player: the header bar with the top controls, then the body (the picture
// and the explorer, or the video). A gap of 10 between them, none for a video.
class FullWindowPlayer : public QWidget {
    Q_OBJECT
public:
    explicit FullWindowPlayer(StateScope& scope,
                              PlayerPosition position = PlayerPosition::fullWindow,
                              QWidget* parent = nullptr);

    FullWindowPlayerHeaderBar* headerBar() const { return header_; }
    QWidget* body() const { return body_; }
    bool isVideo() const { return isVideo_; }
    int headerGap() const;

private:
    void rebuild();

    StateScope& scope_;
    PlayerPosition position_;
    std::optional<Audio> audio_;
    bool isVideo_ = false;
    QVBoxLayout* column_;
    QPointer<FullWindowPlayerHeaderBar> header_;
    QPointer<QWidget> body_;
};
