#pragma once

#include "player/data/repeat_mode.h"
#include "player/view/player_icon_button.h"

class StateScope;

// The repeat mode: cycles none, loop, single; drawn selected unless none.
class PlaylistModeButton : public PlayerIconButton {
    Q_OBJECT
public:
    PlaylistModeButton(StateScope& scope, bool active, QColor iconColor, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QColor iconColor_;
    RepeatMode mode_ = RepeatMode::none;
};
