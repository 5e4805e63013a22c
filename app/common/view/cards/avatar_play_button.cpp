/*
 * Paints a round play or pause button and starts a page when clicked. Two flags, one for the
 * player running and one for the queue being this page's, are read from the environment at
 * construction and then kept current by its signals. Each update of them asks for a repaint, and
 * paintEvent picks the icon from both through showsPause.
 */
#include "common/view/cards/avatar_play_button.h"

#include "common/navigation/play_anywhere_port.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/tiles/tile_list_environment.h"
#include "l10n/app_localizations.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

AvatarPlayButton::AvatarPlayButton(StateScope& scope, QString pageId, AudioPageType audioPageType,
                                   std::function<void()> onPressed,
                                   TileListEnvironment* environment, QWidget* parent)
    : QToolButton(parent),
      pageId_(std::move(pageId)),
      audioPageType_(audioPageType),
      onPressed_(std::move(onPressed)) {
    // 50.4 round, with 5 free on each side.
    setFixedSize(61, 51);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::of().playAll());
    setAccessibleName(AppLocalizations::of().playAll());
    TileListEnvironment* env =
        environment ? environment : &TileListEnvironment::in(scope.services());
    // The signals report only later changes, so the starting state has to be read here.
    playing_ = env->isPlaying();
    queueIsPage_ = env->queueName() == pageId_;
    connect(env, &TileListEnvironment::playingChanged, this, [this, env] {
        playing_ = env->isPlaying();
        refresh();
    });
    // Only the yes-or-no answer repaints, not every change of the queue.
    connect(env, &TileListEnvironment::queueChanged, this, [this, env] {
        // A queue going from one foreign page to another leaves the answer false and returns
        // early; only entering or leaving this page's queue gets past the check.
        const bool isPage = env->queueName() == pageId_;
        if (isPage == queueIsPage_) return;
        queueIsPage_ = isPage;
        refresh();
    });
    // The caller's handler wins over the registry's port, and with neither the click is only
    // logged. The port is looked up at click time, so it may be registered after the button is
    // made. The registry is held by address and must outlive the button.
    connect(this, &QToolButton::clicked, this, [this, services = &scope.services()] {
        if (onPressed_) {
            onPressed_();
        } else if (auto port = PlayAnywherePort::find(*services)) {
            port->play(audioPageType_, pageId_);
        } else {
            Logger::w(u"No play-anywhere handler for "_s + pageId_, u"AvatarPlayButton"_s);
        }
    });
    refresh();
}

void AvatarPlayButton::refresh() {
    update();
}

bool AvatarPlayButton::event(QEvent* event) {
    // The base class handles the event first, so the minimum set below is the one that stays.
    const bool handled = QToolButton::event(event);
    // The style sheet sets its own minimum when it polishes the button: put the fixed size back.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setMinimumSize(sizeHint());
    return handled;
}

void AvatarPlayButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ThemeController::current().colorScheme;
    // Each colour has its own fallback: a theme without the inverse pair gets surface on
    // onSurface, which still contrasts.
    const QColor fill = s.inverseSurface.isValid() ? s.inverseSurface : s.onSurface;
    const QColor iconColor = s.onInverseSurface.isValid() ? s.onInverseSurface : s.surface;
    QRectF circle(0, 0, 50.4, 50.4);
    // In 61 by 51 the circle has (61 - 50.4) / 2 = 5.3 free left and right, and 0.3 above and
    // below.
    circle.moveCenter(QRectF(rect()).center());
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    // The tint is half transparent and goes over the fill but under the icon, which is drawn last
    // and keeps its colour.
    if (underMouse() || hasFocus()) {
        p.setBrush(ColorX::withAlpha(s.primary, 0.5));
        p.drawEllipse(circle);
    }
    const int side = ThemeController::current().iconSize;
    QRect icon(0, 0, side, side);
    icon.moveCenter(circle.center().toPoint());
    p.drawPixmap(icon, Iconz::pixmap(showsPause() ? Iconz::pause() : Iconz::playFilled(), side,
                                     iconColor, devicePixelRatioF()));
}
