#pragma once

#include "common/view/build_context_x.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/modal_exception.h"
#include "common/view/dialogs/modal_overlay.h"
#include "platform/completer.h"

#include <QPointer>

#include <functional>

// The typed options of a confirmation dialog. `onConfirm` runs after the dialog closed;
// `onConfirmAsync` runs while it shows progress and its value is the dialog's value.
template <typename T>
struct ConfirmationDialogOptions {
    QString title{};
    QString loadingTitle{};
    QString content{};
    QWidget* contentWidget = nullptr;
    std::optional<IconData> headerIconData{};
    ModalLevel modalLevel = ModalLevel::info;
    std::function<void()> onConfirm{};
    // Runs after the dialog closed through its cancel button.
    std::function<void()> onCancel{};
    std::function<QCoro::Task<T>()> onConfirmAsync{};
    std::function<QCoro::Task<T>()> initialFuture{};
    QString confirmLabel{};
    QString cancelLabel{};
    QList<QWidget*> additionalActions{};
    bool showCancel = true;
    bool barrierDismissible = true;
    // Given the context and whether the bottom-sheet form is used, may return a view to show
    // instead of the standard dialog; it closes itself with BuildContextX::pop and a
    // Result<T> or a T.
    std::function<QWidget*(QWidget* context, bool bottomSheet)> builder{};
};

// Opens the confirmation dialog over the window of `context`: a centred dialog, or a bottom
// sheet when the window is in portrait orientation. The outcome is a Success with the value,
// or a Failure: "AdaptiveModal canceled" when dismissed or cancelled, else the failure.
template <typename T>
class ConfirmationDialog {
public:
    struct Opened {
        QPointer<ModalOverlay> overlay;
        QPointer<ConfirmationDialogView> view;  // null when a builder's view is shown
        Future<Result<T>> result;
    };

    static Opened open(QWidget* context, ConfirmationDialogOptions<T> options) {
        Completer<Result<T>> completer;
        const bool portrait = BuildContextX::isPortrait(context);
        QWidget* custom = options.builder ? options.builder(context, portrait) : nullptr;
        ConfirmationDialogView* view = nullptr;
        QWidget* card = custom;
        if (!card) {
            view = new ConfirmationDialogView(toSpec(std::move(options), portrait));
            card = view;
        }
        const bool dismissible = view ? view->barrierDismissible() : true;
        auto* overlay = ModalOverlay::open(
            context, card, dismissible,
            portrait ? ModalOverlay::Placement::bottomSheet : ModalOverlay::Placement::center);
        QPointer<ModalOverlay> guard(overlay);
        overlay->setOnClosed([completer](std::optional<std::any> value) mutable {
            completer.complete(fromClosingValue(std::move(value)));
        });
        if (view) {
            view->setOnResult([completer, guard](AnyResult result) mutable {
                completer.complete(fromAny(std::move(result)));
                if (guard) guard->close();
            });
            view->start();
        }
        return Opened{overlay, view, completer.future()};
    }

    static QCoro::Task<Result<T>> show(QWidget* context, ConfirmationDialogOptions<T> options) {
        auto opened = open(context, std::move(options));
        co_return co_await opened.result;
    }

private:
    static ConfirmationDialogSpec toSpec(ConfirmationDialogOptions<T> o, bool bottomSheet) {
        ConfirmationDialogSpec s;
        s.title = o.title;
        s.loadingTitle = o.loadingTitle;
        s.content = o.content;
        s.contentWidget = o.contentWidget;
        s.headerIconData = o.headerIconData;
        s.modalLevel = o.modalLevel;
        s.onConfirm = o.onConfirm;
        s.onCancel = o.onCancel;
        if (o.onConfirmAsync)
            s.onConfirmAsync = [f = o.onConfirmAsync]() -> QCoro::Task<std::any> {
                co_return std::any(co_await f());
            };
        if (o.initialFuture)
            s.initialFuture = [f = o.initialFuture]() -> QCoro::Task<std::any> {
                co_return std::any(co_await f());
            };
        s.confirmLabel = o.confirmLabel;
        s.cancelLabel = o.cancelLabel;
        s.additionalActions = o.additionalActions;
        s.showCancel = o.showCancel;
        s.barrierDismissible = o.barrierDismissible;
        s.asBottomSheet = bottomSheet;
        return s;
    }

    static Result<T> fromAny(AnyResult r) {
        if (auto* failure = std::get_if<Failure<std::exception_ptr>>(&r))
            return Failure<std::exception_ptr>{failure->error};
        auto& success = std::get<Success<std::any>>(r);
        if (!success.value || !success.value->has_value()) return Success<T>{};
        return Success<T>{std::any_cast<T>(std::move(*success.value))};
    }

    static Result<T> fromClosingValue(std::optional<std::any> value) {
        if (value && value->has_value()) {
            if (auto* r = std::any_cast<Result<T>>(&*value)) return *r;
            if (auto* v = std::any_cast<T>(&*value)) return Success<T>{*v};
            if (auto* a = std::any_cast<AnyResult>(&*value)) return fromAny(*a);
        }
        return Failure<std::exception_ptr>{std::make_exception_ptr(ModalException::canceled())};
    }
};
