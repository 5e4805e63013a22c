/*
 * Shows whether playback is running and switches it on a press. The manager's state is copied into
 * playing_, from which refresh() takes glyph and texts, while a press asks the manager for its
 * state again. With an avatar the button paints circle and icon itself; without one the base class
 * does the painting.
 */
#include "player/view/play_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/play_pause_manager.h"

#include <QPainter>

using namespace Qt::StringLiterals;

PlayButton::PlayButton(StateScope& scope, bool active, QColor iconColor,
                       std::optional<Avatar> avatar, QWidget* parent)
    : PlayerIconButton(parent), iconColor_(iconColor), avatar_(avatar) {
    setCheckable(false);
    setEnabled(active);
    auto& manager = scope.watch(playPauseManagerProvider, this, [this](bool playing) {
        playing_ = playing;
        refresh();
    });
    // The callback serves later changes; the starting value comes from the manager that watch()
    // returns.
    playing_ = manager.state();
    setAction([&scope] {
        auto& player = scope.read(playPauseManagerProvider);
        if (player.state()) {
            detachLogged(player.pause(), u"PlayButton"_s);
        } else {
            detachLogged(player.playOrPause(), u"PlayButton"_s);
        }
    });
    if (avatar_) {
        setFixedSize(avatar_->diameter, avatar_->diameter);
        // Makes Qt repaint when the pointer enters or leaves, which the circle needs because its
        // colour depends on underMouse().
        setAttribute(Qt::WA_Hover);
    }
    refresh();
}

void PlayButton::paintEvent(QPaintEvent* event) {
    if (!avatar_) return PlayerIconButton::paintEvent(event);
    // A filled circle: the style sheet's radius is not honoured by every style.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool highlighted = underMouse() || hasFocus();
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted ? ColorX::withAlpha(ThemeController::current().colorScheme.primary, 0.5)
                           : avatar_->background);
    // The half pixel on each side keeps the smoothed edge inside the widget: a button of 46 gets a
    // circle 45 across.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QSize size = iconSize();
    const QPixmap pixmap =
        icon().pixmap(size, devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // Centres the icon: 20 pixels wide in a button of 46, it starts at x = 13.
    p.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                 pixmap);
}

void PlayButton::refresh() {
    const auto& l10n = AppLocalizations::of();
    setGlyph(playing_ ? Iconz::pause() : Iconz::playFilled(), iconColor_);
    const QString text = playing_ ? l10n.pause() : l10n.play();
    setToolTip(text);
    setAccessibleName(text);
}
