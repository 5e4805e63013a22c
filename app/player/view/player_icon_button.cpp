/*
 * Runs the stored action on a click and builds a new icon only when glyph or colour differ.
 */
#include "player/view/player_icon_button.h"

#include "common/view/icons/iconz.h"

PlayerIconButton::PlayerIconButton(QWidget* parent) : QToolButton(parent) {
    setCheckable(true);
    setAutoRaise(true);
    setIconSize(QSize(20, 20));
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::clicked, this, [this] {
        if (isEnabled() && action_) action_();
    });
}

void PlayerIconButton::setGlyph(const IconData& glyph, const QColor& color) {
    // The palette hook empties glyph_ before refresh(), which gets past this shortcut and draws
    // the icon again.
    if (glyph == glyph_ && color == color_ && !icon().isNull()) return;
    glyph_ = glyph;
    color_ = color;
    setIcon(Iconz::icon(glyph, color, iconSize().width()));
}
