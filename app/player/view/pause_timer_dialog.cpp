/*
 * Lets the user pick a clock time and turns it into a duration for the pause timer. Valid edits
 * are copied into chosen_, and confirm() measures from a new reading of the clock to that time.
 * Both buttons hand the timer manager a duration or none, together with a message, and then close
 * the dialog.
 */
#include "player/view/pause_timer_dialog.h"

#include "common/view/build_context_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/duration_x.h"
#include "l10n/app_localizations.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/pause_timer_manager.h"
#include "player/service/duration_until_next_time_of_day.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// A registered source whose function is empty counts as no source, so the system clock answers
// then as well.
QDateTime PauseTimerDialog::now(ServiceRegistry& services) {
    const auto* registered = services.peek<Now>();
    if (registered && registered->read) return registered->read();
    return QDateTime::currentDateTime();
}

PauseTimerDialog::PauseTimerDialog(StateScope& scope, QWidget* parent)
    : QFrame(parent), scope_(scope) {
    const auto& l10n = AppLocalizations::of();
    const QTime present = now(scope.services()).time();
    // Seconds are dropped so that the chosen time is a whole minute: a dialog opened at 14:35:42
    // starts at 14:35.
    chosen_ = QTime(present.hour(), present.minute());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto* title = WidgetX::plainLabel(l10n.schedulePlaybackStopTimer(), this);
    title->setObjectName(u"pauseTimerTitle"_s);
    title->setWordWrap(true);
    WidgetX::applyTextStyle(title, ThemeController::current().textTheme.titleLarge);
    column->addWidget(title);
    auto* description = WidgetX::plainLabel(l10n.pauseTimerDescription(), this);
    description->setObjectName(u"pauseTimerDescription"_s);
    description->setWordWrap(true);
    column->addWidget(description);
    edit_ = new QTimeEdit(chosen_, this);
    edit_->setDisplayFormat(u"HH:mm"_s);
    edit_->setMinimumHeight(40);
    // A time reads hours first in every language: a right-to-left window swapped its sections.
    edit_->setLayoutDirection(Qt::LeftToRight);
    // Only a complete entry reaches timeChanged; a half-typed one leaves the chosen time.
    connect(edit_, &QTimeEdit::timeChanged, this, [this](QTime time) {
        if (time.isValid()) chosen_ = QTime(time.hour(), time.minute());
    });
    column->addWidget(edit_);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cancel_ = new QPushButton(l10n.cancel(), this);
    cancel_->setFlat(true);
    ok_ = new QPushButton(l10n.ok(), this);
    ok_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    column->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &PauseTimerDialog::cancel);
    connect(ok_, &QPushButton::clicked, this, &PauseTimerDialog::confirm);
    setMinimumWidth(300);
}

// An empty duration stands for no timer. The chosen time plays no part here.
void PauseTimerDialog::cancel() {
    scope_.read(pauseTimerManagerProvider)
        .setTimer(std::nullopt, AppLocalizations::of().playbackTimerCancelled());
    BuildContextX::pop(this);
}

void PauseTimerDialog::confirm() {
    const auto& l10n = AppLocalizations::of();
    // The clock is read again, not taken from the opening of the dialog: opened at 22:00 with
    // 22:30 chosen and confirmed at 22:05, the timer runs 25 minutes, not 30.
    const Duration duration = durationUntilNextTimeOfDay(now(scope_.services()), chosen_);
    scope_.read(pauseTimerManagerProvider).setTimer(duration, l10n.playbackWasPausedByTimer());
    // The toast takes this dialog as its context, so it is requested before the pop. It names both
    // the remaining time and the chosen clock time, the latter in the short format of the default
    // locale.
    BuildContextX::toast(
        this, l10n.playbackWillStopIn(DurationX::formattedTime(duration),
                                      QLocale().toString(chosen_, QLocale::ShortFormat)));
    BuildContextX::pop(this);
}
