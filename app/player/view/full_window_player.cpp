/*
 * Stacks a header bar over a body and replaces both when the current audio turns from sound to
 * video or back. The constructor stores the two watched states first, because the first rebuild()
 * reads both. Later audio changes are only handed on to a video body that already exists, while a
 * change of the video flag builds everything anew.
 */
#include "player/view/full_window_player.h"

#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/is_video_manager.h"
#include "player/view/full_window_player_body.h"
#include "player/view/full_window_player_header_bar.h"
#include "player/view/full_window_video_player.h"

#include <QVBoxLayout>

FullWindowPlayer::FullWindowPlayer(StateScope& scope, PlayerPosition position, QWidget* parent)
    : QWidget(parent), scope_(scope), position_(position), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    audio_ = scope
                 .watch(currentAudioManagerProvider, this,
                        [this](const std::optional<Audio>& audio) {
                            audio_ = audio;
                            // The cast gives null for the picture body, whose image watches the
                            // current audio itself.
                            if (auto* video = qobject_cast<FullWindowVideoPlayer*>(body_.data()))
                                video->setAudio(audio_, audio_.has_value());
                        })
                 .state();
    isVideo_ = scope
                   .watch(isVideoManagerProvider, this,
                          [this](bool video) {
                              if (video == isVideo_) return;
                              isVideo_ = video;
                              rebuild();
                          })
                   .state();
    rebuild();
}

int FullWindowPlayer::headerGap() const {
    return isVideo_ ? 0 : 10;
}

void FullWindowPlayer::rebuild() {
    while (column_->count() > 0) delete column_->takeAt(0);
    // Deleting a layout item leaves its widget alive, so the header and the body go separately. On
    // the first call both are null and delete does nothing.
    delete header_;
    delete body_;
    header_ = new FullWindowPlayerHeaderBar(scope_, isVideo_, this);
    column_->addWidget(header_);
    column_->addSpacing(headerGap());
    if (isVideo_)
        body_ = new FullWindowVideoPlayer(scope_, audio_, audio_.has_value(), this);
    else
        body_ = new FullWindowPlayerBody(scope_, this);
    column_->addWidget(body_, 1);
}
