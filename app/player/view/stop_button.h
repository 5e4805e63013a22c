#pragma once

#include "player/view/player_icon_button.h"

class StateScope;

// Stops playback: leaves full-window mode, stops the player and clears the queue, each
// started without waiting for the others.
class StopButton : public PlayerIconButton {
    Q_OBJECT
public:
    StopButton(StateScope& scope, bool active, QWidget* parent = nullptr);

protected:
    void refresh() override;
};
