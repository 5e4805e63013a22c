/*
 * Shows the picture of the current audio on a painted card and fades each new picture in. A
 * changed audio leads to rebuild(), which removes the old picture at once, picks a local cover, a
 * remote picture or a fall-back, then masks, places and animates it. The shadow is painted by the
 * widget itself, in the margin the picture leaves free.
 */
#include "player/view/full_window_player_image.h"

#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/view/player_fall_back_image.h"
#include "player/view/player_remote_source_image.h"
#include "player/view/player_view_slots.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace {
constexpr int kImageRadius = 12;
constexpr int kImageShadow = 4;
}  // namespace

FullWindowPlayerImage::FullWindowPlayerImage(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    // The margin holds the shadow: 300 plus 4 on either side makes 308.
    setFixedSize(size + 2 * kImageShadow, size + 2 * kImageShadow);
    audio_ = scope
                 .watch(currentAudioManagerProvider, this,
                        [this](const std::optional<Audio>& audio) {
                            if (audio == audio_) return;
                            audio_ = audio;
                            rebuild();
                        })
                 .state();
    rebuild();
}

void FullWindowPlayerImage::rebuild() {
    delete picture_;
    const std::optional<AudioType> type =
        audio_ ? std::optional<AudioType>(audio_->audioType()) : std::nullopt;
    // The type is captured by value, so the builder does not depend on this call's local variables
    // when the remote picture uses it.
    const auto fallBack = [type] { return new PlayerFallBackImage(type, size, size); };
    const auto& slots = PlayerViewSlots::of(scope_.services());
    if (audio_ && audio_->canHaveLocalCover()) {
        content_ = Content::localCover;
        // Reading the album id relies on canHaveLocalCover() being true only when there is one. If
        // no cover builder is set in the slots, the fall-back is shown, yet content_ stays
        // localCover.
        picture_ = slots.localCover ? slots.localCover(*audio_->albumDbId(), size, fallBack(), this)
                                    : fallBack();
    } else {
        content_ = audio_ ? Content::remote : Content::none;
        // This widget is also built when there is no audio; the fall-back then gets an empty type.
        picture_ = new PlayerRemoteSourceImage(scope_, size, size, fallBack, fallBack, this);
    }
    // The fall-back is created without a parent. setParent() hides a widget, which is one reason
    // for the show() at the end.
    picture_->setParent(this);
    picture_->setGeometry(kImageShadow, kImageShadow, size, size);
    // The picture is clipped to the card's corners.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size, size), kImageRadius, kImageRadius);
    picture_->setMask(QRegion(path.toFillPolygon().toPolygon()));
    auto* fade = new QGraphicsOpacityEffect(picture_);
    fade->setOpacity(0);
    picture_->setGraphicsEffect(fade);
    // No start value is set, so the fade begins at the effect's present opacity of 0. As a child
    // of the picture, the animation ends with it if the audio changes halfway.
    auto* animation = new QPropertyAnimation(fade, "opacity", picture_);
    animation->setDuration(200);
    animation->setEndValue(1.0);
    // Once faded in, the effect goes: it would redraw the picture off-screen on every paint.
    QObject::connect(animation, &QPropertyAnimation::finished, picture_, [p = picture_] {
        if (p) p->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    picture_->show();
}

void FullWindowPlayerImage::paintEvent(QPaintEvent*) {
    // The card's elevation: a soft shadow around the picture.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Each layer is nearly transparent, and the layers overlap more towards the picture, so the
    // shadow darkens inwards. For i = 4 the rectangle starts at 0, 1 and is 308 wide; for i = 1 it
    // starts at 3, 4 and is 302 wide. The extra 1 shifts the shadow down.
    for (int i = kImageShadow; i > 0; --i) {
        painter.setBrush(QColor(0, 0, 0, 12));
        painter.drawRoundedRect(
            QRectF(kImageShadow - i, kImageShadow - i + 1, size + 2 * i, size + 2 * i),
            kImageRadius + i, kImageRadius + i);
    }
}
