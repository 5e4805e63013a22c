#include "common/view/icons/themed_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"

#include <QAbstractButton>
#include <QEvent>

ThemedIcon* ThemedIcon::bind(QAbstractButton* button, Getter getter, ColorSource color, int size) {
    for (auto* old : button->findChildren<ThemedIcon*>(QString(), Qt::FindDirectChildrenOnly)) {
        button->removeEventFilter(old);
        delete old;
    }
    return new ThemedIcon(button, std::move(getter), std::move(color), size);
}

ThemedIcon::ThemedIcon(QAbstractButton* button, Getter getter, ColorSource color, int size)
    : QObject(button), button_(button), getter_(std::move(getter)), color_(std::move(color)), size_(size) {
    button->installEventFilter(this);
    refresh();
}

void ThemedIcon::refresh() {
    const QColor c = color_ ? color_() : ThemeController::current().iconColor;
    button_->setIcon(Iconz::icon(getter_(), c, size_));
    button_->setIconSize({size_, size_});
}

bool ThemedIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && event->type() == QEvent::PaletteChange) refresh();
    return QObject::eventFilter(watched, event);
}
