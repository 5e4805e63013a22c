#pragma once

#include "player/view/player_icon_button.h"

#include <optional>

class StateScope;

// Play or pause: the pause glyph while playing, else the filled play glyph. With `avatar`
// it is a filled circle of that diameter.
class PlayButton : public PlayerIconButton {
    Q_OBJECT
public:
    struct Avatar {
        QColor background;
        int diameter = 46;
    };
    PlayButton(StateScope& scope, bool active, QColor iconColor,
               std::optional<Avatar> avatar = std::nullopt, QWidget* parent = nullptr);

protected:
    void refresh() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor iconColor_;
    std::optional<Avatar> avatar_;
    bool playing_ = false;
};
