/*
 * Shows the repeat mode and steps it on a click. The click only tells the manager to cycle; the
 * new mode comes back through the watch, which stores it and calls refresh(), so the button
 * follows changes made elsewhere too.
 */
#include "player/view/playlist_mode_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/manager/playlist_mode_manager.h"

PlaylistModeButton::PlaylistModeButton(StateScope& scope, bool active, QColor iconColor,
                                       QWidget* parent)
    : PlayerIconButton(parent), iconColor_(iconColor) {
    setEnabled(active);
    mode_ = scope
                .watch(playlistModeManagerProvider, this,
                       [this](RepeatMode mode) {
                           mode_ = mode;
                           refresh();
                       })
                .state();
    // Holds the scope by reference, so the scope must outlive the button.
    setAction([&scope] { scope.read(playlistModeManagerProvider).cycle(); });
    // Needs mode_ from the watch above, or the button would first be drawn as "none".
    refresh();
}

void PlaylistModeButton::refresh() {
    const auto& l10n = AppLocalizations::of();
    const bool on = mode_ != RepeatMode::none;
    setSelected(on);
    // The given icon colour is used only while repeat is off.
    const QColor color = on ? ThemeDataX::contrastyPrimary(ThemeController::current()) : iconColor_;
    switch (mode_) {
        case RepeatMode::loop:
            setGlyph(Iconz::repeatAll(), color);
            setToolTip(l10n.repeatAll());
            break;
        case RepeatMode::single:
            setGlyph(Iconz::repeatSingle(), color);
            setToolTip(l10n.repeat());
            break;
        // Shares its glyph with loop; the colour, the selection and the tool tip tell the two
        // apart.
        case RepeatMode::none:
            setGlyph(Iconz::repeatAll(), color);
            setToolTip(l10n.repeatOff());
            break;
    }
}
