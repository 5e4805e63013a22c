/*
 * Ties a tool button to the liked paths held by the tile list environment. A click only asks the
 * environment to add or remove the whole list; the heart changes when likedPathsChanged comes
 * back. Both steps ask allLiked() afresh, so the button keeps no liked state of its own.
 */
#include "common/view/buttons/like_all_icon_button.h"

#include "common/view/buttons/animated_glyph.h"
#include "common/view/tiles/tile_list_environment.h"
#include "platform/state/state_scope.h"

LikeAllIconButton::LikeAllIconButton(StateScope& scope, QList<Audio> audios,
                                     TileListEnvironment* environment, QWidget* parent)
    : QToolButton(parent),
      audios_(std::move(audios)),
      env_(environment ? environment : &TileListEnvironment::in(scope.services())) {
    setAutoRaise(true);
    setFixedSize(36, 36);
    heart_ = new AnimatedHeart(allLiked(), std::nullopt, this);
    connect(env_, &TileListEnvironment::likedPathsChanged, this,
            [this] { heart_->setFilled(allLiked()); });
    connect(this, &QToolButton::clicked, this, [this] {
        if (allLiked()) {
            env_->removeLikedAudios(audios_);
        } else {
            env_->addLikedAudios(audios_);
        }
    });
}

bool LikeAllIconButton::allLiked() const {
    const QSet<QString> liked = env_->likedPaths();
    // Tells "nothing to like" from "all liked". With paths a and b and one audio without a path,
    // liked {a, b} gives true and liked {a} false; a list without any path leaves this false.
    bool any = false;
    for (const Audio& audio : audios_) {
        if (!audio.path()) continue;
        any = true;
        if (!liked.contains(*audio.path())) return false;
    }
    return any;
}

void LikeAllIconButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    QRect r(QPoint(), heart_->size());
    r.moveCenter(rect().center());
    heart_->setGeometry(r);
}
