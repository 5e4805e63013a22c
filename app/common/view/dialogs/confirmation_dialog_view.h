#pragma once

#include "common/util/result.h"
#include "common/view/dialogs/modal_level.h"
#include "common/view/icons/icon_data.h"
#include "common/view/palette_change_hook.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include <any>
#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

class QVBoxLayout;
class QHBoxLayout;

// What a confirmation dialog shows and runs, with its value type erased (ConfirmationDialog<T>
// wraps it typed). Texts are shown as plain text.
struct ConfirmationDialogSpec {
    QString title;
    QString loadingTitle;
    QString content;
    QWidget* contentWidget = nullptr;  // replaces `content`; the dialog takes it over
    std::optional<IconData> headerIconData;
    ModalLevel modalLevel = ModalLevel::info;
    // Confirm: a plain callback runs after the dialog closed; an asynchronous one runs while the
    // dialog shows its progress, and its value closes the dialog.
    std::function<void()> onConfirm;
    std::function<QCoro::Task<std::any>()> onConfirmAsync;
    std::function<void()> onCancel;
    std::function<QCoro::Task<void>()> onCancelAsync;
    // Started as soon as the dialog opens; the dialog then has no buttons.
    std::function<QCoro::Task<std::any>()> initialFuture;
    QString confirmLabel;  // empty: the catalogue's "ok"
    QString cancelLabel;   // empty: the catalogue's "cancel"
    QList<QWidget*> additionalActions;
    bool showCancel = true;
    bool barrierDismissible = true;
    bool scrollable = false;
    bool asBottomSheet = false;
};

using AnyResult = Result<std::any>;

// The one confirmation dialog: confirm or cancel, optionally running the confirmed work with
// a progress indicator, a failure shown inside it; states idle, busy and failed. Its outcome
// is delivered once, when it closes (see ConfirmationDialog<T>).
class ConfirmationDialogView : public QFrame {
    Q_OBJECT
public:
    explicit ConfirmationDialogView(ConfirmationDialogSpec spec, QWidget* parent = nullptr);
    ~ConfirmationDialogView() override;

    // Called once with the outcome when the dialog closes itself.
    void setOnResult(std::function<void(AnyResult)> callback) { onResult_ = std::move(callback); }
    // Starts `initialFuture`, when given.
    void start();

    bool barrierDismissible() const { return spec_.barrierDismissible; }
    bool isLoading() const { return isLoading_; }
    bool isFailed() const { return errorText_.has_value(); }
    QString errorText() const { return errorText_.value_or(QString()); }

    // For tests and for keyboard handling: the buttons as shown.
    QPushButton* confirmButton() const { return confirmButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* okButton() const { return okButton_; }
    QToolButton* closeControl() const { return closeControl_; }
    QWidget* avatar() const { return avatar_; }
    QWidget* dragHandle() const { return dragHandle_; }
    QString heading() const;

    void pressConfirm();
    void pressCancel();
    void pressOk();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void rebuild();
    void buildButtons(QWidget* host);
    void closeWith(AnyResult result);
    void recordFailure(std::exception_ptr error, bool keepObject);
    QCoro::Task<void> runConfirm();
    QCoro::Task<void> runCancel();
    QCoro::Task<void> runForValue(std::function<QCoro::Task<std::any>()> work);

    ConfirmationDialogSpec spec_;
    bool isLoading_ = false;
    std::optional<QString> errorText_;
    std::exception_ptr errorObject_;
    bool finished_ = false;
    std::function<void(AnyResult)> onResult_;

    QVBoxLayout* root_ = nullptr;
    QWidget* body_ = nullptr;
    QLabel* headingLabel_ = nullptr;
    QPointer<QWidget> avatar_;
    QPointer<QWidget> dragHandle_;
    QPointer<QPushButton> confirmButton_;
    QPointer<QPushButton> cancelButton_;
    QPointer<QPushButton> okButton_;
    QPointer<QToolButton> closeControl_;
    PaletteChangeHook paletteHook_{this, [this] { rebuild(); },
                                   PaletteChangeHook::Also::languageChange};
};
