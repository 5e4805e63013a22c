#pragma once

#include "common/view/palette_change_hook.h"
#include "player/view/player_position.h"

#include <QColor>
#include <QWidget>

#include <optional>

class StateScope;

// The frame the player is drawn in: the bottom bar, or the full-window player over the page
// area. Filled with a gradient from the base colour (the player background blended from the
// player colour, or the card colour when "usePlayerColor" is off) to nearly transparent:
// left to right in the bar, top to bottom in the full-window player.
class PlayerView : public QWidget {
    Q_OBJECT
public:
    PlayerView(StateScope& scope, PlayerPosition position, QWidget* parent = nullptr);

    PlayerPosition position() const { return position_; }
    QWidget* content() const { return content_; }
    QColor baseColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlayerPosition position_;
    QWidget* content_;
    std::optional<QColor> playerColor_;
    bool usePlayerColor_{};
    PaletteChangeHook paletteHook_{this, [this] { update(); }};
};
