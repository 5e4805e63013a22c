#pragma once

#include "player/view/player_icon_button.h"

#include <optional>

class StateScope;

// Opens the pause-timer dialog; drawn selected with the filled moon while a timer runs.
// Always enabled.
class PlayerPauseTimerButton : public PlayerIconButton {
    Q_OBJECT
public:
    explicit PlayerPauseTimerButton(StateScope& scope, std::optional<QColor> color = std::nullopt,
                                    QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    std::optional<QColor> color_;
    bool running_ = false;
};
