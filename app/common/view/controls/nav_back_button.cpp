/*
 * A tool button that takes its scope's router one page back and styles itself from the current
 * theme. The click handler looks up router and shell at the moment of the click, so neither has to
 * exist when the button is built. applyLook runs at construction and again from the palette hook.
 */
#include "common/view/controls/nav_back_button.h"

#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

NavBackButton::NavBackButton(StateScope& scope, QWidget* parent) : QToolButton(parent) {
    // Only the address of the scope is kept, so the scope has to outlive the button's clicks.
    connect(this, &QToolButton::clicked, this, [scope = &scope] {
        RoutingManager* routing = routingManagerIn(*scope);
        // Without a router the settings index stays untouched too.
        if (!routing) return;
        if (const ShellPages* shell = ShellPages::find(scope->services());
            shell && shell->resetSettingsScrollIndex)
            shell->resetSettingsScrollIndex();
        routing->pop();
    });
    applyLook();
}

void NavBackButton::applyLook() {
    const ThemeData& theme = ThemeController::current();
    const bool verdel = theme.family == ThemeFamily::verdel;
    setIcon(Iconz::icon(Iconz::goBack(), theme.iconButtonColor));
    setIconSize({theme.iconSize, theme.iconSize});
    // Each side is twice the radius in the sheet below, 34 for 17 and 40 for 20, which keeps the
    // button round.
    setFixedSize(verdel ? 34 : 40, verdel ? 34 : 40);
    const QString sheet =
        verdel ? QStringLiteral(
                     "QToolButton { border-radius: 17px; min-width: 0px; min-height: 0px; }")
               : QStringLiteral(
                     "QToolButton { min-width: 0px; min-height: 0px; border-radius: 20px; }");
    // Setting a sheet repolishes the widget and can change its palette, which would call this
    // method again through the hook.
    if (styleSheet() != sheet) setStyleSheet(sheet);
    setToolTip(AppLocalizations::of().back());
}
