/*
 * Runs a confirmation dialog as a small state machine: rebuild() discards the body and lays it out
 * again from spec_, isLoading_ and errorText_, so a change of state shows once rebuild() follows
 * it. The press methods close the view at once, or start asynchronous work that keeps it busy and
 * then either closes it or leaves the failure on show. Outcomes pass through closeWith(), which
 * delivers the first and drops later ones. The result callback must be set before start(), because
 * the work may finish inside that call.
 */
#include "common/view/dialogs/confirmation_dialog_view.h"

#include "common/view/controls/progress.h"
#include "common/view/dialogs/modal_avatar.h"
#include "common/view/dialogs/modal_exception.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "platform/logger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Width hint of the centred form. buildButtons() measures the button row against it too, so both
// depend on this value.
constexpr int kDialogWidth = 480;

QString okText() {
    return AppLocalizations::of().ok();
}
QString cancelText() {
    return AppLocalizations::of().cancel();
}

// The plain format keeps markup in a caller's text literal: "<b>" appears as typed, where a QLabel
// would otherwise detect rich text. Word wrap is what gives the layout a height that depends on
// its width.
QLabel* plainLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    WidgetX::applyTextStyle(label, style);
    return label;
}

}  // namespace

// The caller's widgets become children right away, so they are destroyed with the dialog even if
// no state ever lays them out.
ConfirmationDialogView::ConfirmationDialogView(ConfirmationDialogSpec spec, QWidget* parent)
    : QFrame(parent), spec_(std::move(spec)) {
    setObjectName(spec_.asBottomSheet ? u"BottomSheetBody"_s : u"ModalDialogBody"_s);
    setAttribute(Qt::WA_StyledBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    // root_ stays for the life of the view and holds the current body_; rebuild() swaps that body.
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    if (spec_.contentWidget) spec_.contentWidget->setParent(this);
    for (QWidget* w : spec_.additionalActions)
        if (w) w->setParent(this);
    // Busy before the first frame when the dialog opens with work of its own.
    if (spec_.initialFuture) isLoading_ = true;
    rebuild();
}

ConfirmationDialogView::~ConfirmationDialogView() = default;

// The task is dropped on purpose of running detached: a QCoro task starts at the call and goes on
// without being awaited. The constructor has already set the busy state, so no rebuild is needed
// here.
void ConfirmationDialogView::start() {
    if (spec_.initialFuture) runForValue(spec_.initialFuture);
}

QString ConfirmationDialogView::heading() const {
    return headingLabel_ ? headingLabel_->text() : QString();
}

// The height is worked out for the same width that is hinted, so wrapped text is measured at the
// width the dialog asks for.
QSize ConfirmationDialogView::sizeHint() const {
    const int w = spec_.asBottomSheet ? 600 : kDialogWidth;
    return {w, heightForWidth(w)};
}

int ConfirmationDialogView::heightForWidth(int width) const {
    if (!root_) return QFrame::heightForWidth(width);
    if (root_->hasHeightForWidth()) return root_->totalHeightForWidth(width);
    // A content widget with a fixed minimum (a text browser, a list) and no wrapped text: the
    // layout has no height for a width, so its own hint and minimum hold.
    return root_->totalSizeHint().height() > root_->totalMinimumSize().height()
               ? root_->totalSizeHint().height()
               : root_->totalMinimumSize().height();
}

// Also runs on palette and language changes, so colours and catalogue texts are read afresh each
// time and any state may be current. It must leave isLoading_ and errorText_ alone.
void ConfirmationDialogView::rebuild() {
    const ThemeData& theme = ThemeController::current();
    const ColorScheme& scheme = theme.colorScheme;
    // The caller's widgets outlive a rebuild.
    if (spec_.contentWidget) spec_.contentWidget->setParent(this);
    // Moving these out of the old body keeps them from being deleted with it. setParent() also
    // hides them, so a state that does not lay them out leaves them unseen.
    for (QWidget* w : spec_.additionalActions)
        if (w) w->setParent(this);
    // The click being handled may come from a button in this body, so it is deleted later, not at
    // once. Until then it is hidden, since a layout gives a hidden widget no space.
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    root_->addWidget(body_);
    auto* col = new QVBoxLayout(body_);
    col->setSpacing(0);
    const bool sheet = spec_.asBottomSheet;
    col->setContentsMargins(sheet ? 24 : 0, sheet ? 12 : 8, sheet ? 24 : 8, sheet ? 24 : 0);

    // Title area.
    if (sheet) {
        if (spec_.barrierDismissible) {
            auto* handle = new QFrame(body_);
            handle->setFixedSize(44, 4);
            handle->setStyleSheet(
                u"background: %1; border-radius: 2px;"_s.arg(ColorX::css(scheme.outline)));
            col->addWidget(handle, 0, Qt::AlignHCenter);
            dragHandle_ = handle;
            col->addSpacing(24);
        } else {
            // Equals the handle's height and the gap below it, 4 + 24, so the badge sits at the
            // same height with or without a handle.
            col->addSpacing(28);
        }
        avatar_ = new ModalAvatar(spec_.modalLevel, spec_.headerIconData, body_);
        col->addWidget(avatar_, 0, Qt::AlignHCenter);
    } else {
        auto* top = new QHBoxLayout;
        top->addStretch();
        if (spec_.barrierDismissible) {
            auto* close = new QToolButton(body_);
            close->setIcon(Iconz::icon(Iconz::close(), scheme.onSurfaceVariant));
            close->setToolTip(cancelText());
            close->setProperty("flat", true);
            close->setFixedSize(32, 32);
            // Enabled states are set at build time only; a change of isLoading_ therefore needs a
            // rebuild to reach the controls.
            close->setEnabled(!isLoading_);
            connect(close, &QToolButton::clicked, this, &ConfirmationDialogView::pressCancel);
            top->addWidget(close);
            closeControl_ = close;
        } else {
            top->addSpacing(32);
        }
        col->addLayout(top);
        // Tests the spec and not isLoading_, so a dialog opened with its own work stays without a
        // badge after that work fails.
        if (!spec_.initialFuture) {
            avatar_ = new ModalAvatar(spec_.modalLevel, spec_.headerIconData, body_);
            col->addWidget(avatar_, 0, Qt::AlignHCenter);
        } else {
            col->addSpacing(40);
        }
    }

    // A failed dialog is no longer loading and goes back to its normal title. Without a loading
    // title the heading is hidden while busy.
    const QString headingText = isLoading_ ? spec_.loadingTitle : spec_.title;
    headingLabel_ = plainLabel(headingText, ThemeDataX::dialogTitleTextStyle(scheme), body_);
    headingLabel_->setAlignment(Qt::AlignHCenter);
    headingLabel_->setVisible(!headingText.isEmpty());
    col->addSpacing(sheet ? 8 : 16);
    col->addWidget(headingLabel_);
    col->addSpacing(sheet ? 16 : 12);

    // Content area: failure, progress, or the content.
    QWidget* content = nullptr;
    if (errorText_) {
        // A failure may carry outside text of any length (paths, URLs, server answers).
        auto* label = plainLabel(StringExtension::forLabel(*errorText_),
                                 theme.textTheme.bodyLarge.copyWith({}, {}, scheme.error), body_);
        label->setAlignment(Qt::AlignHCenter);
        label->setContentsMargins(8, 8, 8, 8);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        content = label;
    } else if (isLoading_) {
        auto* box = new QWidget(body_);
        box->setFixedSize(60, 60);
        auto* progress = new Progress(box);
        progress->setFixedSize(24, 24);
        // Centres the indicator in its box: (60 - 24) / 2 = 18.
        progress->move(18, 18);
        content = box;
    } else if (spec_.contentWidget) {
        // Reparenting hides a widget, so the explicit show() is needed each time the content
        // returns to a new body.
        spec_.contentWidget->setParent(body_);
        spec_.contentWidget->show();
        content = spec_.contentWidget;
    } else if (!spec_.content.isEmpty()) {
        const TextStyle style = sheet
                                    ? ThemeDataX::dialogSubtitleTextStyle(scheme)
                                    : theme.textTheme.bodyMedium.copyWith({}, {}, scheme.onSurface);
        auto* label = plainLabel(spec_.content, style, body_);
        if (sheet) label->setAlignment(Qt::AlignHCenter);
        content = label;
    }
    if (content) {
        auto* inset = new QHBoxLayout;
        inset->setContentsMargins(sheet ? 0 : 24, 0, sheet ? 0 : 24, 0);
        if (sheet || spec_.scrollable) {
            auto* scroll = new QScrollArea(body_);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(content);
            // Short content keeps its full height and long content scrolls: a hint of 120 gives a
            // minimum of 120, a hint of 900 gives 300.
            scroll->setMinimumHeight(qMin(content->sizeHint().height(), 300));
            inset->addWidget(scroll);
        } else {
            inset->addWidget(content, 0,
                             isLoading_ && !errorText_ ? Qt::AlignHCenter : Qt::Alignment());
        }
        col->addLayout(inset);
    }

    auto* buttonHost = new QWidget(body_);
    col->addSpacing(16);
    col->addWidget(buttonHost);
    buildButtons(buttonHost);
    updateGeometry();
}

// Picks the buttons by state: "ok" alone after a failure, none while the initial work runs,
// otherwise cancel, the caller's actions and confirm, in that order.
void ConfirmationDialogView::buildButtons(QWidget* host) {
    const bool sheet = spec_.asBottomSheet;
    QList<QWidget*> row;
    // The old buttons live on until their deferred deletion, so the guarded pointers would still
    // show them; clearing by hand makes the accessors report the current buttons.
    confirmButton_ = nullptr;
    cancelButton_ = nullptr;
    okButton_ = nullptr;
    if (errorText_) {
        auto* ok = new QPushButton(okText(), host);
        ok->setProperty("variant", u"outlined"_s);
        connect(ok, &QPushButton::clicked, this, &ConfirmationDialogView::pressOk);
        okButton_ = ok;
        row << ok;
    } else if (!spec_.initialFuture) {
        if (spec_.showCancel) {
            auto* cancel = new QPushButton(
                spec_.cancelLabel.isEmpty() ? cancelText() : spec_.cancelLabel, host);
            cancel->setProperty("variant", u"outlined"_s);
            cancel->setEnabled(!isLoading_);
            connect(cancel, &QPushButton::clicked, this, &ConfirmationDialogView::pressCancel);
            cancelButton_ = cancel;
            row << cancel;
        }
        for (QWidget* w : spec_.additionalActions)
            if (w) row << w;
        auto* confirm =
            new QPushButton(spec_.confirmLabel.isEmpty() ? okText() : spec_.confirmLabel, host);
        confirm->setProperty(
            "variant", spec_.modalLevel == ModalLevel::error ? u"outlinedError"_s : u"elevated"_s);
        confirm->setEnabled(!isLoading_);
        connect(confirm, &QPushButton::clicked, this, &ConfirmationDialogView::pressConfirm);
        confirmButton_ = confirm;
        row << confirm;
    }
    if (row.isEmpty()) {
        host->setFixedHeight(0);
        return;
    }
    int total = 0;
    // Each button counts with a spacing of 10, against the dialog width less the side margins, 480
    // - 32 = 448. Two buttons of 100 give 220 and share a row; three of 140 give 450 and are
    // stacked.
    for (QWidget* w : row) total += w->sizeHint().width() + 10;
    const bool stacked = sheet || total > kDialogWidth - 32;
    if (stacked) {
        auto* lay = new QVBoxLayout(host);
        lay->setContentsMargins(sheet ? 0 : 16, 0, sheet ? 0 : 16, sheet ? 0 : 16);
        lay->setSpacing(sheet ? 8 : 10);
        // The sheet puts the confirm button first.
        if (sheet) std::reverse(row.begin(), row.end());
        // In a sheet the whole row is reversed, the caller's actions included: cancel, A, B,
        // confirm becomes confirm, B, A, cancel.
        for (QWidget* w : row) {
            w->setParent(host);
            lay->addWidget(w, 0, sheet ? Qt::Alignment() : Qt::AlignHCenter);
        }
    } else {
        auto* lay = new QHBoxLayout(host);
        lay->setContentsMargins(16, 16, 16, 16);
        lay->setSpacing(10);
        lay->addStretch();
        for (QWidget* w : row) {
            w->setParent(host);
            lay->addWidget(w);
        }
    }
    // The caller's actions were hidden by the change of parent and need showing again.
    for (QWidget* w : row) w->show();
}

// The flag is set before the callback runs, so a press or a second result arriving from within it
// is ignored.
void ConfirmationDialogView::closeWith(AnyResult result) {
    if (finished_) return;
    finished_ = true;
    if (onResult_) onResult_(std::move(result));
}

// Setting errorText_ is what puts the view in its failed state. With keepObject the original
// exception is kept for pressOk() to hand on; without it only the text survives. The caller has to
// rebuild afterwards.
void ConfirmationDialogView::recordFailure(std::exception_ptr error, bool keepObject) {
    // The sentence the user reads: the catalogue's when the error has one.
    errorText_ = ObjectX::localizedErrorMessage(error);
    if (keepObject) errorObject_ = error;
}

// Without asynchronous work the outcome is a success that carries no value, delivered before
// onConfirm runs.
void ConfirmationDialogView::pressConfirm() {
    if (isLoading_ || finished_) return;
    if (spec_.onConfirmAsync) {
        runConfirm();
        return;
    }
    closeWith(Success<std::any>{});
    if (spec_.onConfirm) {
        // The dialog is gone by now: a failure here is only logged.
        try {
            spec_.onConfirm();
        } catch (...) {
            Logger::e(std::current_exception(), u"ConfirmationDialog"_s);
        }
    }
}

// Serves both the cancel button and the close control. Cancelling counts as a failure outcome,
// holding the "canceled" exception.
void ConfirmationDialogView::pressCancel() {
    if (isLoading_ || finished_) return;
    if (spec_.onCancelAsync) {
        runCancel();
        return;
    }
    closeWith(Failure<std::exception_ptr>{std::make_exception_ptr(ModalException::canceled())});
    if (spec_.onCancel) {
        try {
            spec_.onCancel();
        } catch (...) {
            Logger::e(std::current_exception(), u"ConfirmationDialog"_s);
        }
    }
}

void ConfirmationDialogView::pressOk() {
    if (finished_) return;
    // A failure of the confirmed or initial work is passed on as it was thrown. One from the
    // cancel work has no kept object, so a ModalException is made from the displayed text.
    std::exception_ptr error = errorObject_;
    if (!error)
        error = std::make_exception_ptr(errorText_ ? ModalException(errorText_->toStdString())
                                                   : ModalException::error());
    closeWith(Failure<std::exception_ptr>{error});
}

QCoro::Task<void> ConfirmationDialogView::runConfirm() {
    // Set before the rebuild, which then shows the progress and disables the confirm and cancel
    // buttons.
    isLoading_ = true;
    rebuild();
    return runForValue(spec_.onConfirmAsync);
}

QCoro::Task<void> ConfirmationDialogView::runCancel() {
    // The view can be deleted while the work is awaited, for example when its overlay is
    // dismissed, so the guard is checked before any member is touched again.
    QPointer<ConfirmationDialogView> self(this);
    isLoading_ = true;
    rebuild();
    // A local copy lives in the coroutine frame, so the callable and its captures outlast the view
    // during the wait.
    auto work = spec_.onCancelAsync;
    try {
        co_await work();
        if (!self) co_return;
        isLoading_ = false;
        // Finished cancel work still ends as "canceled"; only its failure keeps the dialog open.
        closeWith(Failure<std::exception_ptr>{std::make_exception_ptr(ModalException::canceled())});
    } catch (...) {
        if (!self) co_return;
        isLoading_ = false;
        recordFailure(std::current_exception(), false);
        rebuild();
    }
}

// The dialog's value comes from `work`; a failure stays in the dialog as its error.
QCoro::Task<void> ConfirmationDialogView::runForValue(std::function<QCoro::Task<std::any>()> work) {
    // As in runCancel(), the guard covers deletion during the wait; `work` is taken by value so
    // that its captures stay alive in the coroutine frame.
    QPointer<ConfirmationDialogView> self(this);
    try {
        std::any value = co_await work();
        if (!self) co_return;
        isLoading_ = false;
        closeWith(Success<std::any>{std::move(value)});
    } catch (...) {
        if (!self) co_return;
        isLoading_ = false;
        recordFailure(std::current_exception(), true);
        rebuild();
    }
}
