/*
 * Ends playback through three managers in turn on a click: window mode, player, then queue. The
 * scope is captured by reference and must outlive the button.
 */
#include "player/view/stop_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"

using namespace Qt::StringLiterals;

StopButton::StopButton(StateScope& scope, bool active, QWidget* parent) : PlayerIconButton(parent) {
    setCheckable(false);
    setEnabled(active);
    setAction([&scope] {
        scope.read(fullWindowModeManagerProvider).setFullWindowMode(false);
        detachLogged(scope.read(playPauseManagerProvider).stop(), u"StopButton"_s);
        scope.read(queueManagerProvider).clearQueue();
    });
    // Comes after setEnabled(), because refresh() picks the glyph's colour from isEnabled().
    refresh();
}

void StopButton::refresh() {
    const ThemeData& theme = ThemeController::current();
    setGlyph(Iconz::stopFilled(), isEnabled() ? theme.colorScheme.onSurface : theme.disabledColor);
    setToolTip(AppLocalizations::of().stop());
}
