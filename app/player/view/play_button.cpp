#include "player/view/play_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/play_pause_manager.h"

using namespace Qt::StringLiterals;

PlayButton::PlayButton(bool active, QColor iconColor, std::optional<Avatar> avatar, QWidget* parent)
    : PlayerIconButton(parent), iconColor_(iconColor), avatar_(avatar) {
    setCheckable(false);
    setEnabled(active);
    auto& manager = StateScope::root().watch(playPauseManagerProvider, this, [this](bool playing) {
        playing_ = playing;
        refresh();
    });
    playing_ = manager.state();
    setAction([this] {
        auto& player = StateScope::root().read(playPauseManagerProvider);
        if (player.state()) {
            detachLogged(player.pause(), u"PlayButton"_s);
        } else {
            detachLogged(player.playOrPause(), u"PlayButton"_s);
        }
    });
    if (avatar_) {
        setFixedSize(avatar_->diameter, avatar_->diameter);
        const QColor hover = ColorX::withAlpha(ThemeController::current().colorScheme.primary, 0.5);
        setStyleSheet(u"QToolButton { background: %1; border: none; border-radius: %2px; }"
                      "QToolButton:hover, QToolButton:focus { background: %3; }"_s.arg(
                          ColorX::css(avatar_->background), QString::number(avatar_->diameter / 2),
                          ColorX::css(hover)));
    }
    refresh();
}

void PlayButton::refresh() {
    const auto& l10n = AppLocalizations::of();
    setGlyph(playing_ ? Iconz::pause() : Iconz::playFilled(), iconColor_);
    const QString text = playing_ ? l10n.pause() : l10n.play();
    setToolTip(text);
    setAccessibleName(text);
}
