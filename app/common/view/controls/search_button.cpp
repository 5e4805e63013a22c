/*
 * A search icon button that runs one stored callback on each click. The scope constructor only
 * builds a callback that pushes the search page and hands it to the other constructor, so both
 * share the same wiring and look. The palette hook repeats applyLook later.
 */
#include "common/view/controls/search_button.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

SearchButton::SearchButton(std::function<void()> onPressed, bool selected, QWidget* parent)
    : QToolButton(parent), onPressed_(std::move(onPressed)), selected_(selected) {
    setCheckable(false);
    connect(this, &QToolButton::clicked, this, [this] {
        // An empty callback makes the click do nothing.
        if (onPressed_) onPressed_();
    });
    applyLook();
}

// The callback keeps the scope's address, so the scope must outlive it; without a router the click
// has no effect.
SearchButton::SearchButton(StateScope& scope, bool selected, QWidget* parent)
    : SearchButton(
          [scope = &scope] {
              if (RoutingManager* routing = routingManagerIn(*scope))
                  routing->push(PageIds::search);
          },
          selected, parent) {}

void SearchButton::applyLook() {
    const ThemeData& theme = ThemeController::current();
    // A theme size of 0 or less falls back to 24.
    const int size = theme.iconSize > 0 ? theme.iconSize : 24;
    setIconSize({size, size});
    setIcon(Iconz::icon(Iconz::search(),
                        selected_ ? theme.colorScheme.onSurface : theme.iconButtonColor, size));
    setProperty("selected", selected_);
    const QString label = AppLocalizations::of().search();
    setToolTip(label);
    // The button shows no text, so assistive tools need the name given here.
    setAccessibleName(label);
}
