/*
 * Builds a fixed 24 by 24 label, without a parent until the caller places it, whose 20 pixel glyph
 * a palette hook's callback sets.
 */
#include "common/view/icons/side_panel_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/palette_change_hook.h"

#include <QLabel>

QWidget* sidePanelIcon(const IconData& icon, const QColor& color) {
    auto* label = new QLabel;
    label->setFixedSize(24, 24);
    PaletteChangeHook::follow(
        label, [label, icon, color] { label->setPixmap(Iconz::pixmap(icon, 20, color)); });
    label->setAlignment(Qt::AlignCenter);
    return label;
}
