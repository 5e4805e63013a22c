#pragma once

#include "player/view/player_icon_button.h"

// Stops playback: leaves full-window mode, stops the player and clears the queue, each
// started without waiting for the others.
class StopButton : public PlayerIconButton {
    Q_OBJECT
public:
    explicit StopButton(bool active, QWidget* parent = nullptr);

protected:
    void refresh() override;
};
