/*
 * Shows and toggles the liked state of one title, with the environment as the only holder of that
 * state. A press asks it to add or remove the title, and its likedPathsChanged signal leads to
 * refresh(), which sets heart and tooltip together. An audio without a path counts as not liked.
 */
#include "common/view/buttons/like_icon_button.h"

#include "common/view/buttons/animated_glyph.h"
#include "common/view/tiles/tile_list_environment.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

#include <QPointer>

LikeIconButton::LikeIconButton(StateScope& scope, std::optional<Audio> audio,
                               std::optional<QColor> color, TileListEnvironment* environment,
                               QWidget* parent)
    : QToolButton(parent),
      audio_(std::move(audio)),
      env_(environment ? environment : &TileListEnvironment::in(scope.services())) {
    setAutoRaise(true);
    setFixedSize(36, 36);
    heart_ = new AnimatedHeart(false, color, this);
    // The ARGB form keeps the colour's transparency: a half transparent red becomes #80ff0000.
    if (color) setStyleSheet(QStringLiteral("color: %1").arg(color->name(QColor::HexArgb)));
    setEnabled(audio_.has_value());
    connect(this, &QToolButton::clicked, this, &LikeIconButton::onPressed);
    connect(env_, &TileListEnvironment::likedPathsChanged, this, &LikeIconButton::refresh);
    // The first display shows the finished drawing, without motion.
    delete heart_;
    // The connections above hold the button and read heart_ only when they run, so they work with
    // this heart.
    heart_ = new AnimatedHeart(isLiked(), color, this);
    refresh();
}

bool LikeIconButton::isLiked() const {
    return audio_ && audio_->path() && env_->likedPaths().contains(*audio_->path());
}

void LikeIconButton::refresh() {
    const bool liked = isLiked();
    heart_->setFilled(liked);
    const auto& l10n = AppLocalizations::of();
    setToolTip(liked ? l10n.removeFromFavorites() : l10n.addToFavorites());
}

void LikeIconButton::onPressed() {
    if (!audio_) return;
    if (isLiked()) {
        env_->removeLikedAudios({*audio_});
    } else {
        // Only adding shows a message; removing a title is silent.
        env_->addLikedAudios({*audio_});
        env_->showAddedToLikedSongs(this);
    }
}

void LikeIconButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    QRect r(QPoint(), heart_->size());
    r.moveCenter(rect().center());
    heart_->setGeometry(r);
}
