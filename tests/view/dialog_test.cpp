/*
 * Exercises modal dialogs, toasts and a layout breakpoint on a real window. Opening a dialog gives
 * back its view, its overlay and a future; a test acts on the first two and reads the outcome from
 * the future, as a success with an optional value or a failure holding an exception. Closing and
 * asynchronous work finish through the event loop, so settle has to run before an outcome is read.
 * The toast tests that depend on time replace the clock with one they advance by hand.
 */
#include "common/view/build_context_x.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/theme/halcyon_theme.h"
#include "common/view/theme/theme_palette.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The window starts at 1000 by 800, wider than tall, because a portrait window would get the
// bottom sheet instead of the dialog. The localization scope is declared before the window and so
// outlives it.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1000, 800);
        window.show();
    }
    // Runs the event loop first, so that pending closings and coroutines can complete the future,
    // and then unwraps it. The check is an EXPECT because GoogleTest's ASSERT macros cannot be
    // used in a function that returns a value.
    template <typename T>
    static Result<T> resultOf(const Future<Result<T>>& future) {
        settle();
        EXPECT_TRUE(future.isCompleted());
        return awaitSync(toTask(future));
    }
    // An exception_ptr gives no direct access to its message, so the exception is thrown again and
    // caught. A success becomes a fixed marker text, which then fails the comparison with the
    // expected message in a readable way.
    static std::string failureMessage(const Result<int>& r) {
        auto* f = std::get_if<Failure<std::exception_ptr>>(&r);
        if (!f) return "<success>";
        try {
            std::rethrow_exception(f->error);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "<unknown>";
    }

    LocalizationScope scope{QStringList{u"en"_s}};
    QWidget window;
};

TEST_F(DialogTest, DismissingOrCancellingYieldsTheCancelFailure) {
    auto tapped = ConfirmationDialog<int>::open(&window, {.title = u"Delete?"_s});
    ASSERT_TRUE(tapped.view);
    EXPECT_EQ(tapped.view->heading(), u"Delete?"_s);
    EXPECT_TRUE(tapped.view->closeControl());
    EXPECT_TRUE(tapped.view->avatar());
    // The barrier, the Cancel button and the Escape key are three ways out with one outcome:
    // callers see the same failure and cannot tell them apart.
    tapped.overlay->tapBarrier();
    EXPECT_EQ(failureMessage(resultOf(tapped.result)), "AdaptiveModal canceled");

    auto cancelled = ConfirmationDialog<int>::open(&window, {.title = u"Delete?"_s});
    ASSERT_TRUE(cancelled.view->cancelButton());
    EXPECT_EQ(cancelled.view->cancelButton()->text(), u"Cancel"_s);
    cancelled.view->cancelButton()->click();
    EXPECT_EQ(failureMessage(resultOf(cancelled.result)), "AdaptiveModal canceled");
    settle();
    // Covers both dialogs opened so far; an overlay left behind by the barrier tap would show up
    // here too.
    EXPECT_TRUE(ModalOverlay::openOverlays(&window).isEmpty());

    auto escaped = ConfirmationDialog<int>::open(&window, {});
    QTest::keyClick(escaped.overlay.data(), Qt::Key_Escape);
    EXPECT_EQ(failureMessage(resultOf(escaped.result)), "AdaptiveModal canceled");
}

TEST_F(DialogTest, ASynchronousConfirmRunsAfterTheDialogClosed) {
    std::vector<std::string> order;
    QWidget* host = &window;
    // The callback records whether an overlay is still open at the moment it runs. The window
    // pointer is copied into a local first, because a lambda cannot capture a member by name.
    auto opened = ConfirmationDialog<int>::open(&window, {.onConfirm = [&order, host] {
        const bool open = !ModalOverlay::openOverlays(host).isEmpty();
        order.push_back(open ? "open" : "closed");
    }});
    opened.view->confirmButton()->click();
    const auto r = resultOf(opened.result);
    ASSERT_TRUE(std::holds_alternative<Success<int>>(r));
    // A plain onConfirm returns nothing, so the success holds an empty optional rather than a
    // default int.
    EXPECT_FALSE(std::get<Success<int>>(r).value.has_value());
    // The single entry also shows that the callback ran exactly once.
    EXPECT_EQ(order, std::vector<std::string>{"closed"});
}

TEST_F(DialogTest, AnAsynchronousConfirmSucceedsOrFailsInsideTheDialog) {
    Completer<int> work;
    // The lambda holds a copy of the completer. Completing the one in the test still finishes the
    // task, since copies share one state.
    auto opened = ConfirmationDialog<int>::open(
        &window,
        {.title = u"Sure?"_s,
         .loadingTitle = u"Working"_s,
         .onConfirmAsync = [work]() -> QCoro::Task<int> { co_return co_await work.future(); }});
    opened.view->confirmButton()->click();
    // Checked without settling: the click itself must switch to the loading state. With the
    // confirm and close buttons disabled at once, the work cannot be started twice or abandoned
    // halfway.
    EXPECT_TRUE(opened.view->isLoading());
    EXPECT_EQ(opened.view->heading(), u"Working"_s);
    EXPECT_FALSE(opened.view->confirmButton()->isEnabled());
    EXPECT_FALSE(opened.view->closeControl()->isEnabled());
    work.complete(42);
    const auto r = resultOf(opened.result);
    ASSERT_TRUE(std::holds_alternative<Success<int>>(r));
    EXPECT_EQ(std::get<Success<int>>(r).value, 42);

    Completer<int> failing;
    auto second =
        ConfirmationDialog<int>::open(&window, {.onConfirmAsync = [failing]() -> QCoro::Task<int> {
            co_return co_await failing.future();
        }});
    second.view->confirmButton()->click();
    // Unlike a success, an error keeps the dialog open. It shows the message and leaves the future
    // pending until OK is pressed, and only then does the caller receive the original exception.
    failing.completeError(std::make_exception_ptr(std::runtime_error("disk full")));
    settle();
    ASSERT_TRUE(second.view);
    EXPECT_TRUE(second.view->isFailed());
    EXPECT_EQ(second.view->errorText(), u"disk full"_s);
    EXPECT_FALSE(second.result.isCompleted());
    ASSERT_TRUE(second.view->okButton());
    // The failed state swaps the buttons, so the accessor for the confirm button gives null from
    // here on and must not be used without a check.
    EXPECT_EQ(second.view->confirmButton(), nullptr);
    second.view->okButton()->click();
    EXPECT_EQ(failureMessage(resultOf(second.result)), "disk full");
}

TEST_F(DialogTest, AnAsynchronousCancelWaitsThenCancels) {
    Completer<void> undo;
    bool undone = false;
    auto opened = ConfirmationDialog<int>::open(&window, {});
    // Views that need onCancel build the dialog themselves from a ConfirmationDialogSpec.
    opened.overlay->close();
    settle();
    ConfirmationDialogSpec spec;
    // The captures live in the closure and not in the coroutine's frame. They are used after the
    // wait, so the closure has to stay alive until the task has finished.
    spec.onCancelAsync = [undo, &undone]() -> QCoro::Task<void> {
        co_await undo.future();
        undone = true;
    };
    auto* view = new ConfirmationDialogView(spec);
    std::optional<AnyResult> outcome;
    // The handler is set before the view is shown and clicked, so no result can arrive without a
    // receiver.
    view->setOnResult([&](AnyResult r) { outcome = std::move(r); });
    ModalOverlay::open(&window, view, true);
    view->cancelButton()->click();
    EXPECT_TRUE(view->isLoading());
    undo.complete();
    settle();
    EXPECT_TRUE(undone);
    ASSERT_TRUE(outcome);
    // The outcome is a failure although the undo work succeeded: cancelling stays a cancel,
    // however its own task ends.
    EXPECT_TRUE(std::holds_alternative<Failure<std::exception_ptr>>(*outcome));
}

// Under the theme's style sheet in a window of 950: every button stays inside the dialog,
// and the lone OK of a failed dialog is a button, not a squeezed circle.
TEST_F(DialogTest, AFailedDialogKeepsAWholeOkButtonInsideIt) {
    window.resize(950, 820);
    window.setStyleSheet(ThemePalette::styleSheet(HalcyonTheme::halcyonTheme(Qt::red).first));
    auto opened = ConfirmationDialog<int>::open(
        &window,
        {.title = u"Use the other directory?"_s, .onConfirmAsync = []() -> QCoro::Task<int> {
             // The co_return below is never reached, but it makes the lambda a coroutine. Without
             // it, the exception would leave the call itself instead of being stored in the task.
             throw std::runtime_error("Save the key and secret first");
             co_return 0;
         }});
    opened.view->confirmButton()->click();
    settle();
    ASSERT_TRUE(opened.view && opened.view->isFailed());
    // The buttons were just swapped, and their sizes are measured next, so the event loop gets
    // another turn for the layout.
    settle();
    QPushButton* ok = opened.view->okButton();
    ASSERT_TRUE(ok);
    EXPECT_GE(ok->width(), 64);
    EXPECT_GT(ok->width(), ok->height());
    for (QPushButton* button : opened.view->findChildren<QPushButton*>()) {
        // Hidden buttons are passed over, because their geometry says nothing about what the user
        // sees.
        if (!button->isVisible()) continue;
        // A button's position is relative to its parent, so it is mapped into the dialog's
        // coordinates before the two rectangles are compared.
        const QRect inDialog(button->mapTo(opened.view, QPoint()), button->size());
        EXPECT_TRUE(opened.view->rect().contains(inDialog)) << button->text().toStdString();
    }
    ok->click();
    settle();
    window.setStyleSheet({});
}

TEST_F(DialogTest, InitialFutureHasNoButtonsAndClosesByItself) {
    Completer<int> load;
    auto opened = ConfirmationDialog<int>::open(
        &window,
        {.title = u"Done"_s,
         .loadingTitle = u"Loading"_s,
         .initialFuture = [load]() -> QCoro::Task<int> { co_return co_await load.future(); }});
    // The work starts with the dialog and needs no click, so it is loading as soon as open
    // returns. There is no button to confirm or cancel with; completing the future closes the
    // dialog.
    EXPECT_TRUE(opened.view->isLoading());
    EXPECT_EQ(opened.view->heading(), u"Loading"_s);
    EXPECT_EQ(opened.view->confirmButton(), nullptr);
    EXPECT_EQ(opened.view->cancelButton(), nullptr);
    EXPECT_EQ(opened.view->avatar(), nullptr);
    load.complete(7);
    EXPECT_EQ(std::get<Success<int>>(resultOf(opened.result)).value, 7);

    Completer<int> broken;
    auto failed = ConfirmationDialog<int>::open(
        &window,
        {.initialFuture = [broken]() -> QCoro::Task<int> { co_return co_await broken.future(); }});
    broken.completeError(std::make_exception_ptr(std::runtime_error("offline")));
    settle();
    // After an error the dialog cannot close by itself, as the message would be lost, so an OK
    // button appears even in this form without buttons.
    ASSERT_TRUE(failed.view->okButton());
    failed.view->okButton()->click();
    EXPECT_EQ(failureMessage(resultOf(failed.result)), "offline");
}

TEST_F(DialogTest, LevelsAndDismissibility) {
    auto error = ConfirmationDialog<int>::open(&window, {.modalLevel = ModalLevel::error});
    EXPECT_EQ(error.view->confirmButton()->property("variant").toString(), u"outlinedError"_s);
    error.overlay->close();
    auto info = ConfirmationDialog<int>::open(&window, {});
    EXPECT_EQ(info.view->confirmButton()->property("variant").toString(), u"elevated"_s);
    info.overlay->close();

    auto fixed = ConfirmationDialog<int>::open(&window, {.barrierDismissible = false});
    EXPECT_EQ(fixed.view->closeControl(), nullptr);
    fixed.overlay->tapBarrier();
    QTest::keyClick(fixed.overlay.data(), Qt::Key_Escape);
    // The event loop has to run before the check that nothing happened; otherwise a closing that
    // was merely queued would go unnoticed.
    settle();
    EXPECT_FALSE(fixed.result.isCompleted());
    fixed.view->confirmButton()->click();
    // No callback was given, so confirming succeeds straight away. It is the way out left once the
    // barrier and Escape are ignored.
    EXPECT_TRUE(std::holds_alternative<Success<int>>(resultOf(fixed.result)));
}

TEST_F(DialogTest, PortraitWindowsGetTheBottomSheet) {
    // Taller than wide, which selects the sheet. It has a drag handle where the dialog has a close
    // control, and the handle goes away when the barrier may not dismiss it.
    window.resize(500, 900);
    settle();
    auto sheet = ConfirmationDialog<int>::open(&window, {.title = u"Sheet"_s});
    EXPECT_EQ(sheet.view->objectName(), u"BottomSheetBody"_s);
    EXPECT_TRUE(sheet.view->dragHandle());
    EXPECT_TRUE(sheet.view->avatar());
    EXPECT_EQ(sheet.view->closeControl(), nullptr);
    sheet.overlay->close();
    auto fixed = ConfirmationDialog<int>::open(&window, {.barrierDismissible = false});
    EXPECT_EQ(fixed.view->dragHandle(), nullptr);
    fixed.overlay->close();
}

TEST_F(DialogTest, MasterPanelBreakpoint) {
    EXPECT_FALSE(BuildContextX::showMasterPanelForWidth(720));
    // The limit is exclusive: 720 is still narrow and 721 is the first width with the panel. The
    // variant that takes a widget must agree at the same two widths.
    EXPECT_TRUE(BuildContextX::showMasterPanelForWidth(721));
    window.resize(720, 600);
    EXPECT_FALSE(BuildContextX::showMasterPanel(&window));
    window.resize(721, 600);
    EXPECT_TRUE(BuildContextX::showMasterPanel(&window));
}

TEST_F(DialogTest, ToastsReplaceEachOtherAndTimeOut) {
    ManualClock clock;
    // The clock must be registered before a toast is shown, so that its duration runs on this one.
    // The registration is declared after the clock and therefore ends first.
    Registered<Clock> clockRegistration(clock);
    auto first = BuildContextX::toast(&window, u"<b>first</b>"_s);
    auto* label = qobject_cast<QLabel*>(first.toast()->content());
    ASSERT_TRUE(label);
    // Plain text keeps markup in a message, such as a song title with angle brackets, from being
    // interpreted; the tags appear as typed.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    auto second = BuildContextX::toast(&window, u"second"_s, std::nullopt, std::chrono::seconds(8));
    settle();
    // The clock has not moved yet, so the first toast can only be gone because the second replaced
    // it.
    EXPECT_FALSE(first.isShown());
    EXPECT_EQ(BuildContextX::toasts(&window).size(), 1);
    // The second toast lasts 8 seconds, or 8000 milliseconds: it is still there at 7999 and gone
    // one millisecond later.
    clock.advance(std::chrono::milliseconds(7999));
    EXPECT_TRUE(second.isShown());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(second.isShown());

    bool pressed = false;
    auto withAction =
        BuildContextX::toast(&window, u"saved"_s, ToastAction{u"Undo"_s, [&] { pressed = true; }});
    // One press does two things: it runs the callback and takes the toast down, without the clock
    // moving.
    withAction.toast()->actionButton()->click();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(withAction.isShown());
}

// A toast with an action ends after its duration too; the time the pointer rests on it does
// not count.
TEST_F(DialogTest, AToastWithAnActionEndsAfterItsDurationUnlessThePointerRestsOnIt) {
    ManualClock clock;
    Registered<Clock> clockRegistration(clock);
    auto withAction =
        BuildContextX::toast(&window, u"Added to Liked Songs"_s, ToastAction{u"Open"_s, [] {}},
                             std::chrono::seconds(12), true);
    clock.advance(std::chrono::seconds(4));
    // Enter and leave events are sent straight to the toast, so the test does not depend on where
    // the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(withAction.toast(), &enter);
    clock.advance(std::chrono::minutes(3));
    EXPECT_TRUE(withAction.isShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(withAction.toast(), &leave);
    // Of the 12 seconds, 4 had passed before the pointer came, so 8 remain when it leaves. The 3
    // minutes in between are not counted, and the toast ends after 7999 and 1 more milliseconds.
    clock.advance(std::chrono::milliseconds(7999));
    EXPECT_TRUE(withAction.isShown());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(withAction.isShown());
}

// A shown toast follows the window's bottom edge and width. The window has a layout, as the
// application's has: a look-up of the placer that confuses it with another child finds that.
TEST_F(DialogTest, AToastFollowsTheWindowWhenItIsResized) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(u"page"_s));
    BuildContextX::toast(&window, u"first"_s);
    auto second = BuildContextX::toast(&window, u"second"_s);
    const QRect before = second.toast()->geometry();
    window.resize(600, 500);
    settle();
    const QRect after = second.toast()->geometry();
    // The distance to the bottom edge must be the same at height 500 as it was at 800.
    EXPECT_EQ(500 - after.bottom(), 800 - before.bottom());
    // The toast stays centred: one that is 400 wide would start at 100 in a window of 600. Its
    // width may be 568 at most, which leaves 16 on either side.
    EXPECT_EQ(after.left(), (600 - after.width()) / 2);
    EXPECT_LE(after.width(), 600 - 32);
    window.resize(1000, 800);
    settle();
    // Going back to the first size must restore the exact rectangle, so the placement depends on
    // the window alone and does not drift with each resize.
    EXPECT_EQ(second.toast()->geometry(), before);
}

}  // namespace
