#pragma once

#include "common/data/audio.h"
#include "common/view/palette_change_hook.h"
#include "platform/state/subscription.h"

#include <QColor>
#include "player/view/player_icon_button.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class StateScope;

// The full-window player's buttons at the top right, spacing 5: for a video the rate (an
// episode only), the volume and the pause timer; then, unless the video fills the screen,
// the button that leaves full-window mode.
class FullWindowPlayerTopControls : public QWidget {
    Q_OBJECT
public:
    FullWindowPlayerTopControls(StateScope& scope, std::optional<QColor> iconColor, bool isVideo,
                                QWidget* parent = nullptr);

    // The controls from left to right.
    QList<QWidget*> controls() const { return controls_; }
    PlayerIconButton* leaveButton() const { return leave_; }

private:
    void rebuild();
    QColor iconColor() const;

    StateScope& scope_;
    std::optional<QColor> iconColor_;
    bool isVideo_;
    std::optional<Audio> audio_;
    bool videoFullScreen_ = false;
    QList<QWidget*> controls_;
    QPointer<PlayerIconButton> leave_;
    Subscription audioWatch_, fullScreenWatch_;
    PaletteChangeHook paletteHook_{this, [this] { rebuild(); },
                                   PaletteChangeHook::Also::languageChange};
};
