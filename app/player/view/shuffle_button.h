#pragma once

#include "player/view/player_icon_button.h"

class StateScope;

// Shuffle on or off: drawn selected in the contrasting primary colour while on.
class ShuffleButton : public PlayerIconButton {
    Q_OBJECT
public:
    ShuffleButton(StateScope& scope, bool active, QColor iconColor, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QColor iconColor_;
    bool on_ = false;
};
