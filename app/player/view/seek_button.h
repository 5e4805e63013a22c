#pragma once

#include "player/view/player_icon_button.h"

class StateScope;

// Seeks 30 s forward or 10 s back. The desktop icon set's glyphs carry no number, so there
// the number is drawn over the glyph.
class SeekButton : public PlayerIconButton {
    Q_OBJECT
public:
    SeekButton(StateScope& scope, bool active, bool forward, QColor iconColor,
               QWidget* parent = nullptr);

    bool forward() const { return forward_; }
    // The number drawn over the glyph, or empty.
    QString overlayText() const;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool forward_;
    QColor iconColor_;
};
