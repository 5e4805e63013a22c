/*
 * Ties a button to a glyph getter and a colour source. The constructor draws once, then the
 * palette hook calls refresh, which asks both again.
 */
#include "common/view/icons/themed_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"

#include <QAbstractButton>

ThemedIcon* ThemedIcon::bind(QAbstractButton* button, Getter getter, ColorSource color, int size) {
    // findChildren returns a list of its own, so deleting children does not disturb the loop. An
    // old binding left alive would keep resetting the icon.
    for (auto* old : button->findChildren<ThemedIcon*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    return new ThemedIcon(button, std::move(getter), std::move(color), size);
}

ThemedIcon::ThemedIcon(QAbstractButton* button, Getter getter, ColorSource color, int size)
    : QObject(button),
      button_(button),
      getter_(std::move(getter)),
      color_(std::move(color)),
      size_(size),
      paletteHook_(button, [this] { refresh(); }) {
    refresh();
}

void ThemedIcon::refresh() {
    const QColor c = color_ ? color_() : ThemeController::current().iconColor;
    button_->setIcon(Iconz::icon(getter_(), c, size_));
    button_->setIconSize({size_, size_});
}
