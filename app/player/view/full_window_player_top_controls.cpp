/*
 * Fills a row with the player's buttons and replaces the whole row when something it depends on
 * changes. The listeners store the new state and call rebuild(), which works from the stored
 * fields alone. A palette or language change takes the same path, so colours and tooltips are
 * renewed with the buttons.
 */
#include "player/view/full_window_player_top_controls.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/manager/video_full_screen_manager.h"
#include "player/view/playback_rate_button.h"
#include "player/view/player_icon_button.h"
#include "player/view/player_pause_timer_button.h"
#include "player/view/volume_slider_popup.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

FullWindowPlayerTopControls::FullWindowPlayerTopControls(StateScope& scope,
                                                         std::optional<QColor> iconColor,
                                                         bool isVideo, QWidget* parent)
    : QWidget(parent), scope_(scope), iconColor_(iconColor), isVideo_(isVideo) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ThemeDataX::playerTopControlsPadding());
    row->setSpacing(5);
    audioWatch_ = scope.listen(
        currentAudioManagerProvider,
        [this](const std::optional<Audio>*, const std::optional<Audio>& audio) {
            const bool episode = audio && audio->audioType() == AudioType::podcast;
            // Worked out before audio_ is overwritten, as it describes the audio until now.
            const bool wasEpisode = audio_ && audio_->audioType() == AudioType::podcast;
            audio_ = audio;
            // Only the rate button depends on the audio, so going from one episode to another
            // keeps the buttons, while going from an episode to a station replaces them.
            if (isVideo_ && episode != wasEpisode) rebuild();
        });
    fullScreenWatch_ =
        scope.listen(videoFullScreenManagerProvider, [this](const bool*, const bool& on) {
            videoFullScreen_ = on;
            rebuild();
        });
    // The first rebuild() needs both values, so they are read before it.
    audio_ = scope.read(currentAudioManagerProvider).state();
    videoFullScreen_ = scope.read(videoFullScreenManagerProvider).state();
    rebuild();
}

// Without a fixed colour the theme is asked on each call, which lets a rebuild after a theme
// change pick up the new one.
QColor FullWindowPlayerTopControls::iconColor() const {
    return iconColor_.value_or(ThemeController::current().colorScheme.onSurface);
}

void FullWindowPlayerTopControls::rebuild() {
    // Deletion waits for the event loop, so a button whose own handler is still running is not
    // destroyed under it.
    for (QWidget* w : std::as_const(controls_)) w->deleteLater();
    controls_.clear();
    // The old button lives on until the deferred deletion, so the pointer is cleared by hand. It
    // stays null while a video fills the screen.
    leave_ = nullptr;
    // The constructor installed a QHBoxLayout, which makes this cast valid.
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (row->count() > 0) delete row->takeAt(0);
    const QColor color = iconColor();
    if (isVideo_) {
        if (audio_ && audio_->audioType() == AudioType::podcast)
            controls_ << new PlaybackRateButton(scope_, color, this);
        controls_ << new VolumeSliderPopup(scope_, color, this)
                  << new PlayerPauseTimerButton(scope_, color, this);
    }
    // In the video's full screen the window is the video's: nothing to leave.
    if (!(isVideo_ && videoFullScreen_)) {
        leave_ = new PlayerIconButton(this);
        leave_->setObjectName(u"leaveFullWindowButton"_s);
        leave_->setGlyph(Iconz::fullWindowExit(), color);
        leave_->setToolTip(AppLocalizations::of().leaveFullWindow());
        leave_->setAction(
            [this] { scope_.read(fullWindowModeManagerProvider).setFullWindowMode(false); });
        controls_ << leave_;
    }
    // Added in list order, which keeps controls() in the order seen from left to right.
    for (QWidget* w : std::as_const(controls_)) row->addWidget(w);
}
