#pragma once

#include "common/view/dialogs/toast.h"
#include "common/view/theme/theme_data.h"

#include <QPointer>
#include <QWidget>

#include <any>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

// Controls a shown toast.
class ToastController {
public:
    explicit ToastController(Toast* toast = nullptr) : toast_(toast) {}
    void close() {
        if (toast_) toast_->dismiss();
    }
    bool isShown() const { return toast_ && toast_->isVisible(); }
    Toast* toast() const { return toast_; }

private:
    QPointer<Toast> toast_;
};

// What pages use, given the widget they are drawn in, to show toasts and dialogs, close
// them, and ask for the orientation and the layout breakpoint of 720.
class BuildContextX {
public:
    static constexpr auto defaultToastDuration = std::chrono::seconds(12);
    static constexpr int masterPanelBreakpoint = 720;

    // Removes every toast of the window, then shows `content` (taken over) at its bottom.
    static ToastController toast(QWidget* context, QWidget* content,
                                 std::optional<ToastAction> action = std::nullopt,
                                 std::chrono::milliseconds duration = defaultToastDuration,
                                 bool showCloseIcon = false);
    // The same with a line of plain text.
    static ToastController toast(QWidget* context, const QString& text,
                                 std::optional<ToastAction> action = std::nullopt,
                                 std::chrono::milliseconds duration = defaultToastDuration,
                                 bool showCloseIcon = false);
    static void clearToasts(QWidget* context);
    // The height of what runs along the bottom of the window (the player bar): toasts float
    // above it instead of covering it.
    static void setToastBottomInset(QWidget* context, int inset);
    static QList<Toast*> toasts(QWidget* context);

    // Shows `view` (taken over) as a dialog; completes with the value it is closed with.
    static QCoro::Task<std::optional<std::any>> dialog(QWidget* context, QWidget* view,
                                                       bool barrierDismissible = true);
    // Closes the dialog that holds `context` with `result`.
    static void pop(QWidget* context, std::optional<std::any> result = std::nullopt);
    static bool canPop(QWidget* context);

    static bool isPortrait(QWidget* context);
    // Whether the side panel stands beside the page: a window wider than 720.
    static bool showMasterPanel(QWidget* context);
    static bool showMasterPanelForWidth(int windowWidth) {
        return windowWidth > masterPanelBreakpoint;
    }

    static const ColorScheme& colorScheme();
    static const TextTheme& textTheme();
};

// Opens `view` as a dismissible dialog and completes when it is closed.
QCoro::Task<void> showModal(QWidget* view, QWidget* context);
