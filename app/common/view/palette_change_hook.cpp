#include "common/view/palette_change_hook.h"

#include <QEvent>
#include <QWidget>

PaletteChangeHook::PaletteChangeHook(QWidget* widget, std::function<void()> react, Also also)
    : widget_(widget), react_(std::move(react)), also_(also) {
    widget->installEventFilter(this);
}

bool PaletteChangeHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ &&
        (event->type() == QEvent::PaletteChange ||
         (also_ == Also::languageChange && event->type() == QEvent::LanguageChange)))
        react_();
    return QObject::eventFilter(watched, event);
}
