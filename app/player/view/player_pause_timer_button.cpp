/*
 * Keeps a button in step with the pause timer's running state, drawing it anew through refresh()
 * on each change, and opens the timer dialog as a detached task when the button acts.
 */
#include "player/view/player_pause_timer_button.h"

#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/pause_timer_manager.h"
#include "player/view/pause_timer_dialog.h"

using namespace Qt::StringLiterals;

PlayerPauseTimerButton::PlayerPauseTimerButton(StateScope& scope, std::optional<QColor> color,
                                               QWidget* parent)
    : PlayerIconButton(parent), color_(color) {
    // The state behind the watch seeds running_ and the callback covers later changes, so the
    // first drawing comes from the refresh() at the end.
    running_ = scope
                   .watch(pauseTimerManagerProvider, this,
                          [this](bool running) {
                              running_ = running;
                              refresh();
                          })
                   .state();
    setAction([this, &scope] {
        detachLogged(showModal(new PauseTimerDialog(scope), this), u"PlayerPauseTimerButton"_s);
    });
    refresh();
}

void PlayerPauseTimerButton::refresh() {
    setSelected(running_);
    // The theme colour is read on each refresh and not stored, so a new theme shows the next time
    // this runs.
    setGlyph(running_ ? Iconz::sleepFilled() : Iconz::sleep(),
             color_.value_or(ThemeController::current().colorScheme.onSurface));
    setToolTip(AppLocalizations::of().schedulePlaybackStopTimer());
}
