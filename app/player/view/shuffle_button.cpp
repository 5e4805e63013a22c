/*
 * Mirrors the shuffle manager's state in the button's look and asks the manager to toggle on a
 * click. The click does not touch on_; the look follows when the watch reports the new state.
 */
#include "player/view/shuffle_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/shuffle_manager.h"

using namespace Qt::StringLiterals;

ShuffleButton::ShuffleButton(StateScope& scope, bool active, QColor iconColor, QWidget* parent)
    : PlayerIconButton(parent), iconColor_(iconColor) {
    setEnabled(active);
    // The watch's present state fills on_ before the refresh() below draws the button for the
    // first time.
    on_ = scope
              .watch(shuffleManagerProvider, this,
                     [this](bool on) {
                         on_ = on;
                         refresh();
                     })
              .state();
    setAction([&scope] {
        detachLogged(scope.read(shuffleManagerProvider).toggle(), u"ShuffleButton"_s);
    });
    refresh();
}

void ShuffleButton::refresh() {
    setSelected(on_);
    setGlyph(Iconz::shuffle(),
             on_ ? ThemeDataX::contrastyPrimary(ThemeController::current()) : iconColor_);
    setToolTip(AppLocalizations::of().shuffle());
}
