/*
 * The watched audio's type decides which button stands here, and the button itself comes from a
 * factory in PlayerViewSlots. The constructor and the watcher both go through rebuild(), which
 * replaces the button only when the audio differs from the one it was made for.
 */
#include "player/view/bottom_player_like_and_star_button.h"

#include "common/view/theme/theme_controller.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/view/player_view_slots.h"

#include <QHBoxLayout>

BottomPlayerLikeAndStarButton::BottomPlayerLikeAndStarButton(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild(scope
                .watch(currentAudioManagerProvider, this,
                       [this](const std::optional<Audio>& audio) { rebuild(audio); })
                .state());
}

// With no button the early return does not apply, so the choice is made again even for an equal
// audio.
void BottomPlayerLikeAndStarButton::rebuild(const std::optional<Audio>& audio) {
    // Keyed by the audio: the same audio keeps its button (and its animation).
    if (button_ && shownFor_ == audio) return;
    delete button_;
    button_ = nullptr;
    shownFor_ = audio;
    const auto& slots = PlayerViewSlots::of(scope_.services());
    if (audio && audio->audioType() == AudioType::local && slots.likeButton) {
        button_ = slots.likeButton(scope_, *audio, ThemeController::current().colorScheme.onSurface,
                                   this);
    } else if (audio && audio->audioType() == AudioType::radio && slots.starButton) {
        button_ = slots.starButton(scope_, *audio, this);
    }
    if (button_) layout()->addWidget(button_);
    // An episode, no audio or an unset factory leaves no button, and the empty widget then hides.
    setVisible(button_ != nullptr);
}
