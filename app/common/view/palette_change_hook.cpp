#include "common/view/palette_change_hook.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {
// Every live hook, in the order they were made (a parent's before its children's).
std::vector<PaletteChangeHook*>& liveHooks() {
    static std::vector<PaletteChangeHook*> all;
    return all;
}
}  // namespace

PaletteChangeHook::PaletteChangeHook(QWidget* widget, std::function<void()> react, Also also)
    : widget_(widget), react_(std::move(react)), also_(also) {
    widget->installEventFilter(this);
    liveHooks().push_back(this);
}

PaletteChangeHook::~PaletteChangeHook() {
    std::erase(liveHooks(), this);
}

void PaletteChangeHook::follow(QWidget* widget, std::function<void()> draw) {
    draw();
    auto* hook = new PaletteChangeHook(widget, std::move(draw));
    hook->setParent(widget);
}

void PaletteChangeHook::runAll() {
    // A reaction may build or drop widgets, and with them hooks.
    std::vector<QPointer<PaletteChangeHook>> all(liveHooks().begin(), liveHooks().end());
    for (const QPointer<PaletteChangeHook>& hook : all) {
        if (hook) hook->react_();
    }
}

bool PaletteChangeHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ &&
        (event->type() == QEvent::PaletteChange ||
         (also_ == Also::languageChange && event->type() == QEvent::LanguageChange)))
        react_();
    return QObject::eventFilter(watched, event);
}
