/*
 * One child view at a time fills the square, with a button stacked over it. The constructor and
 * each real change of full-window mode call rebuild(), which picks the view from the mode, the
 * video flag and the audio, in that order. Hover and palette changes only restyle the button
 * through refreshOverlay(). A click on the button or on the live video toggles the mode in its
 * manager, and the new value comes back through the watcher.
 */
#include "player/view/bottom_player_image.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/service/player_service.h"
#include "player/view/player_fall_back_image.h"
#include "player/view/player_remote_source_image.h"
#include "player/view/player_view_slots.h"
#include "player/view/video_surface.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

BottomPlayerImage::BottomPlayerImage(StateScope& scope, Audio audio, int size, bool isVideo,
                                     QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      audio_(std::move(audio)),
      size_(size),
      isVideo_(isVideo),
      overlay_(new QToolButton(this)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_Hover);
    overlay_->setAutoRaise(true);
    overlay_->setIconSize(QSize(20, 20));
    connect(overlay_, &QToolButton::clicked, this,
            [this] { scope_.read(fullWindowModeManagerProvider).toggleFullWindowMode(); });
    fullWindow_ = scope_
                      .watch(fullWindowModeManagerProvider, this,
                             [this](bool on) {
                                 // An unchanged value must not rebuild, as that would throw away a
                                 // running video surface or a loaded picture.
                                 if (on == fullWindow_) return;
                                 fullWindow_ = on;
                                 rebuild();
                             })
                      .state();
    rebuild();
}

void BottomPlayerImage::rebuild() {
    // Deleted at once, even when a click on the overlay led here: the button is a sibling of the
    // view, so the sender of the click survives.
    delete view_;
    const int s = size_;
    // Makes a new fall-back without a parent on each call; setParent() below adopts it when it
    // becomes the view itself.
    const auto fallBack = [type = audio_.audioType(), s] {
        return new PlayerFallBackImage(type, s, s);
    };
    const auto& slots = PlayerViewSlots::of(scope_.services());
    if (fullWindow_) {
        content_ = Content::empty;
        view_ = new QWidget(this);
    } else if (isVideo_) {
        // The live video, fitted on black; a click opens the full-window player.
        content_ = Content::video;
        // The service may be absent; the surface then gets a null controller.
        auto* service = scope_.services().peek<PlayerService>();
        view_ = new VideoSurface(service ? service->videoController().get() : nullptr, this);
        // Mouse events pass through the surface to this widget, whose mouseReleaseEvent() handles
        // the click.
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    } else if (audio_.canHaveLocalCover()) {
        content_ = Content::localCover;
        view_ = slots.localCover ? slots.localCover(*audio_.albumDbId(), s, fallBack(), this)
                                 : fallBack();
    } else {
        content_ = Content::remote;
        view_ = new PlayerRemoteSourceImage(scope_, s, s, fallBack, fallBack, this);
    }
    // Only the live video keeps the hand cursor; the other views undo what an earlier rebuild may
    // have set.
    if (!isVideo_ || fullWindow_) unsetCursor();
    view_->setParent(this);
    view_->setGeometry(rect());
    view_->show();
    // A new child is stacked above its older siblings, so the button has to be raised again after
    // each rebuild.
    overlay_->raise();
    refreshOverlay();
}

void BottomPlayerImage::refreshOverlay() {
    overlay_->setVisible(hover_.hovered() || fullWindow_);
    overlay_->setGeometry(rect());
    if (fullWindow_) {
        overlay_->setIcon(Iconz::icon(Iconz::fullScreenExit()));
        overlay_->setStyleSheet(u"QToolButton { background: transparent; border: none; }"_s);
    } else {
        overlay_->setIcon(Iconz::icon(Iconz::fullScreen(), Qt::white));
        overlay_->setStyleSheet(
            u"QToolButton { background: %1; border: none; border-radius: 4px; }"_s.arg(
                ColorX::css(QColor(0xC0000000u))));
    }
}

void BottomPlayerImage::resizeEvent(QResizeEvent*) {
    if (view_) view_->setGeometry(rect());
    overlay_->setGeometry(rect());
}

void BottomPlayerImage::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons, and clicks on other content, go on to the base class.
    if (content_ == Content::video && event->button() == Qt::LeftButton) {
        scope_.read(fullWindowModeManagerProvider).toggleFullWindowMode();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
