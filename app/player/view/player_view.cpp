/*
 * Frames the player and paints its background. The constructor chooses the content by position and
 * watches the player colour and the setting that enables it. A change of either only stores the
 * value and asks for a repaint; the colour itself is worked out in baseColor() on each paint.
 */
#include "player/view/player_view.h"

#include "common/data/preference_keys.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "platform/state/state_scope.h"
#include "player/manager/player_color_manager.h"
#include "player/view/bottom_player.h"
#include "player/view/full_window_player.h"
#include "settings/manager/settings_manager.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

PlayerView::PlayerView(StateScope& scope, PlayerPosition position, QWidget* parent)
    : QWidget(parent), position_(position) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (position == PlayerPosition::bottom) {
        // Made with this view as parent, so Qt deletes it together with the view.
        content_ = new BottomPlayer(scope, this);
        // As high as the bar shows itself (nothing without an audio).
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        content_ = new FullWindowPlayer(scope, position, this);
    }
    layout->addWidget(content_);
    // Watched even while the setting is off, so the latest colour is at hand as soon as it is
    // switched on.
    playerColor_ = scope
                       .watch(playerColorManagerProvider, this,
                              [this](const std::optional<QColor>& c) {
                                  playerColor_ = c;
                                  update();
                              })
                       .state();
    // The stored setting may be missing; orDefault() turns that into a plain bool, both here and
    // for later changes.
    usePlayerColor_ = PreferenceKeys::usePlayerColor.orDefault(
        scope
            .watch(settingsBoolManagerProvider(PreferenceKeys::usePlayerColor), this,
                   [this](const std::optional<bool>& on) {
                       usePlayerColor_ = PreferenceKeys::usePlayerColor.orDefault(on);
                       update();
                   })
            .state());
}

// Without a player colour the card colour serves as the accent, but it still goes through
// playerBg(); only with the setting off is it returned as it is. The light or dark theme changes
// the blend in the bottom bar alone.
QColor PlayerView::baseColor() const {
    const ThemeData& theme = ThemeController::current();
    if (!usePlayerColor_) return theme.cardColor;
    const QColor accent = playerColor_.value_or(theme.cardColor);
    const bool light = ThemeDataX::isLight(theme);
    if (position_ == PlayerPosition::bottom)
        return ThemeDataX::playerBg(theme, accent, light ? 0.2 : 0.3, -0.3);
    return ThemeDataX::playerBg(theme, accent, 0.3, -0.4);
}

void PlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor base = baseColor();
    // Keeps the red, green and blue of the base and lowers only the alpha, so the gradient fades
    // without shifting to another colour.
    QColor faded = base;
    faded.setAlphaF(0.01);
    const bool bottom = position_ == PlayerPosition::bottom;
    // Over the page area the page must not show through where the gradient fades.
    if (!bottom) painter.fillRect(rect(), palette().color(QPalette::Window));
    // The end point follows the current size, so the gradient spans the whole widget after a
    // resize.
    QLinearGradient gradient(QPointF(0, 0), bottom ? QPointF(width(), 0) : QPointF(0, height()));
    gradient.setColorAt(0, base);
    gradient.setColorAt(1, faded);
    painter.fillRect(rect(), gradient);
}
