/*
 * Shows a floating message that closes itself after a time. The constructor adopts the content,
 * adds the optional buttons and starts the countdown at once; place() gives the toast its size and
 * position. Timer, action and close button all end in dismiss(), which takes effect once. timer_
 * also tells the countdown's state: set while time runs, empty while the pointer holds it.
 */
#include "common/view/dialogs/toast.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "platform/clock.h"

#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Past this share of the width taken by the content, the action moves below it.
constexpr double kActionOverflowThreshold = 0.65;
constexpr int kMaxWidth = 600;
}  // namespace

Toast::Toast(QWidget* content, std::optional<ToastAction> action,
             std::chrono::milliseconds duration, bool showCloseIcon, QWidget* parent)
    : QFrame(parent), content_(content), action_(std::move(action)) {
    setObjectName(u"Toast"_s);
    setAttribute(Qt::WA_StyledBackground, true);
    content_->setParent(this);
    if (action_) {
        actionButton_ = new QPushButton(action_->label, this);
        actionButton_->setProperty("flat", true);
        connect(actionButton_, &QPushButton::clicked, this, [this] {
            QPointer<Toast> self(this);
            // The callback is copied before dismiss() and runs once the toast is hidden and
            // dismissed() has been emitted.
            auto onPressed = action_ ? action_->onPressed : nullptr;
            dismiss();
            if (onPressed) onPressed();
        });
    }
    if (showCloseIcon) {
        closeButton_ = new QToolButton(this);
        closeButton_->setProperty("flat", true);
        closeButton_->setIcon(
            Iconz::icon(Iconz::close(), ThemeController::current().snackBarForeground));
        closeButton_->setFixedSize(32, 32);
        connect(closeButton_, &QToolButton::clicked, this, &Toast::dismiss);
    }
    remaining_ = duration;
    armTimer();
}

void Toast::armTimer() {
    deadline_ = Clock::instance().now() + remaining_;
    timer_ = Clock::instance().singleShot(remaining_, [self = QPointer<Toast>(this)] {
        if (self) self->dismiss();
    });
}

// The time the pointer rests on the toast does not count: the user is reading it.
bool Toast::event(QEvent* event) {
    if (event->type() == QEvent::Enter && timer_) {
        // A 5000 ms toast entered after 2000 ms keeps 3000 ms for the next armTimer(); a deadline
        // already past gives 0, not a negative time.
        remaining_ = std::max(Millis(0), deadline_ - Clock::instance().now());
        timer_.reset();
    } else if (event->type() == QEvent::Leave && !timer_ && !dismissed_) {
        // Hiding the toast under the pointer can also bring a Leave, so dismissed_ keeps a closed
        // toast from starting a new countdown.
        armTimer();
    }
    return QFrame::event(event);
}

// Defined here because the header only forward-declares ClockTimer, and unique_ptr needs the
// complete type to delete it.
Toast::~Toast() = default;

void Toast::place(const QSize& windowSize) {
    const int width = qMin(kMaxWidth, qMax(120, windowSize.width() - 32));
    const int contentWidth = content_->sizeHint().width();
    const int extras = (actionButton_ ? actionButton_->sizeHint().width() : 0) +
                       (closeButton_ ? closeButton_->width() : 0) + 48;
    // At width 600 the limit is 390: content of 300 with extras of 140 makes 440, so the action
    // moves to the second row.
    actionBelow_ = actionButton_ && (contentWidth + extras) > width * kActionOverflowThreshold &&
                   contentWidth > width * kActionOverflowThreshold - extras;
    // A widget holds one layout at a time, so the old one goes first; the widgets it arranged stay
    // children of the toast.
    delete layout();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 10, 8, 10);
    grid->setHorizontalSpacing(8);
    grid->addWidget(content_, 0, 0);
    grid->setColumnStretch(0, 1);
    int col = 1;
    if (actionButton_) {
        if (actionBelow_)
            grid->addWidget(actionButton_, 1, 0, Qt::AlignRight);
        else
            grid->addWidget(actionButton_, 0, col++);
    }
    if (closeButton_) grid->addWidget(closeButton_, 0, col, Qt::AlignTop);
    const int height = grid->totalHeightForWidth(width);
    // Above the player bar, not over its controls.
    const int inset = bottomInset(parentWidget());
    setGeometry((windowSize.width() - width) / 2, windowSize.height() - inset - height - 16, width,
                qMax(48, height));
}

void Toast::setBottomInset(QWidget* window, int inset) {
    if (window) window->setProperty("toastBottomInset", inset);
}

int Toast::bottomInset(QWidget* window) {
    return window ? window->property("toastBottomInset").toInt() : 0;
}

void Toast::dismiss() {
    if (dismissed_) return;
    // Set before the signal, so a handler that calls dismiss() again returns at once.
    dismissed_ = true;
    timer_.reset();
    hide();
    Q_EMIT dismissed();
    // Deletion waits for the event loop, as the call may come from a click on one of the toast's
    // own buttons.
    deleteLater();
}
