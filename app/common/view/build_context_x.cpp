/*
 * Finds the window of a given widget and shows toasts or dialogs there. A new toast replaces the
 * visible ones; it is placed again by an event filter when the window is resized and by
 * setToastBottomInset when the inset changes. A dialog is a coroutine that waits until its overlay
 * is closed, which pop does from a widget inside it. Toasts are looked up among the window's
 * direct children, so no list of them is kept here.
 */
#include "common/view/build_context_x.h"

#include "common/view/dialogs/modal_overlay.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/string_x.h"
#include "platform/completer.h"

#include <QEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Keeps the window's toast at the bottom when the window is resized. Q_OBJECT gives it its
// own meta-object, which findChild needs to tell it from the window's other children.
class ToastPlacer : public QObject {
    Q_OBJECT
public:
    explicit ToastPlacer(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    // The window already has its new size when the resize event arrives. Returning false lets it
    // handle the event too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* window = static_cast<QWidget*>(watched);
            for (Toast* t : window->findChildren<Toast*>(QString(), Qt::FindDirectChildrenOnly))
                t->place(window->size());
        }
        return false;
    }
};

QWidget* windowOf(QWidget* context) {
    return context ? context->window() : nullptr;
}

}  // namespace

void BuildContextX::setToastBottomInset(QWidget* context, int inset) {
    QWidget* window = windowOf(context);
    if (!window || Toast::bottomInset(window) == inset) return;
    Toast::setBottomInset(window, inset);
    for (Toast* t : window->findChildren<Toast*>(QString(), Qt::FindDirectChildrenOnly))
        t->place(window->size());
}

ToastController BuildContextX::toast(QWidget* context, QWidget* content,
                                     std::optional<ToastAction> action,
                                     std::chrono::milliseconds duration, bool showCloseIcon) {
    QWidget* window = windowOf(context);
    if (!window) {
        // The content was taken over, so it is freed here; the returned controller is empty and
        // its close() does nothing.
        delete content;
        return ToastController();
    }
    clearToasts(context);
    // One placer serves all toasts of a window: it is the window's child and is found again on the
    // next call.
    if (!window->findChild<ToastPlacer*>(QString(), Qt::FindDirectChildrenOnly))
        new ToastPlacer(window);
    auto* toast = new Toast(content, std::move(action), duration, showCloseIcon, window);
    toast->place(window->size());
    toast->show();
    toast->raise();
    return ToastController(toast);
}

ToastController BuildContextX::toast(QWidget* context, const QString& text,
                                     std::optional<ToastAction> action,
                                     std::chrono::milliseconds duration, bool showCloseIcon) {
    // Toasts carry error texts, which may hold outside text of any length.
    QLabel* label = WidgetX::plainLabel(StringExtension::forLabel(text));
    label->setWordWrap(true);
    return toast(context, label, std::move(action), duration, showCloseIcon);
}

// Hidden toasts are left out even while they are still children of the window. The result is a
// list of its own, so clearToasts can dismiss toasts without disturbing a walk over the children.
QList<Toast*> BuildContextX::toasts(QWidget* context) {
    QList<Toast*> out;
    if (QWidget* window = windowOf(context))
        for (Toast* t : window->findChildren<Toast*>(QString(), Qt::FindDirectChildrenOnly))
            if (t->isVisible()) out << t;
    return out;
}

void BuildContextX::clearToasts(QWidget* context) {
    for (Toast* t : toasts(context)) t->dismiss();
}

// A QCoro task starts at once, so the overlay is already open when the call returns its task. The
// callback is set before the wait and holds its own copy of the completer.
QCoro::Task<std::optional<std::any>> BuildContextX::dialog(QWidget* context, QWidget* view,
                                                           bool barrierDismissible) {
    Completer<std::optional<std::any>> done;
    auto* overlay = ModalOverlay::open(context, view, barrierDismissible);
    overlay->setOnClosed(
        [done](std::optional<std::any> value) mutable { done.complete(std::move(value)); });
    co_return co_await done.future();
}

void BuildContextX::pop(QWidget* context, std::optional<std::any> result) {
    if (ModalOverlay* overlay = ModalOverlay::of(context)) overlay->close(std::move(result));
}

bool BuildContextX::canPop(QWidget* context) {
    ModalOverlay* overlay = ModalOverlay::of(context);
    return overlay && !overlay->isClosed();
}

// A square window does not count as portrait, nor does a missing one.
bool BuildContextX::isPortrait(QWidget* context) {
    QWidget* window = windowOf(context);
    return window && window->height() > window->width();
}

bool BuildContextX::showMasterPanel(QWidget* context) {
    QWidget* window = windowOf(context);
    return window && showMasterPanelForWidth(window->width());
}

const ColorScheme& BuildContextX::colorScheme() {
    return ThemeController::current().colorScheme;
}
const TextTheme& BuildContextX::textTheme() {
    return ThemeController::current().textTheme;
}

// Takes the view first and the context second, the reverse of dialog; both are QWidget*, so a swap
// would still compile. The dialog's result is dropped.
QCoro::Task<void> showModal(QWidget* view, QWidget* context) {
    co_await BuildContextX::dialog(context, view, true);
}

#include "build_context_x.moc"
