/*
 * Lays the controls over the video and hides them, with the pointer, when no movement comes for a
 * while. An event filter on this widget and its children turns movement into poke(), which shows
 * the controls and starts the hide timer; the timer's end calls setShown(false). setShown() fades
 * the whole widget through one opacity effect and switches whether the children take the mouse.
 * The full-screen glyph follows its manager's state separately.
 */
#include "player/view/video_overlay_controls.h"

#include "common/view/icons/iconz.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/clock.h"
#include "platform/state/state_scope.h"
#include "player/manager/video_full_screen_manager.h"
#include "player/view/overlay_container.h"
#include "player/view/player_icon_button.h"
#include "player/view/player_main_controls.h"
#include "player/view/video_seek_bar.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VideoOverlayControls::VideoOverlayControls(StateScope& scope, QString title, bool active,
                                           QWidget* parent, Clock* clock)
    : QWidget(parent), clock_(clock ? *clock : Clock::instance()), fullTitle_(std::move(title)) {
    setMouseTracking(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);

    // Top bar: the full-screen button, 20 from the right edge.
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    fullScreen_ = new PlayerIconButton;
    fullScreen_->setObjectName(u"videoFullScreenButton"_s);
    fullScreen_->setIconSize(QSize(24, 24));
    fullScreen_->setToolTip(AppLocalizations::of().fullScreen());
    fullScreen_->setAction([&scope] { scope.read(videoFullScreenManagerProvider).toggle(); });
    fullScreenBox_ = new OverlayContainer(fullScreen_, this);
    top->addWidget(fullScreenBox_);
    column->addLayout(top);
    column->addStretch(1);

    // The transport buttons in a box 300 wide.
    controls_ =
        new PlayerMainControls(scope, active, QColor(Qt::white), QColor(255, 255, 255, 26), true);
    controls_->setFixedWidth(300);
    column->addWidget(controls_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    seekBar_ = new VideoSeekBar(scope, this);
    column->addWidget(seekBar_);
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(56);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    // Starts empty, since elideTitle() fills it on each resize; the tooltip carries the uncut
    // title.
    title_ = WidgetX::plainLabel(QString(), bottom);
    title_->setObjectName(u"videoTitle"_s);
    title_->setToolTip(fullTitle_);
    title_->setStyleSheet(u"color: white;"_s);
    // A label otherwise asks for its text's full width, and a long title would keep the row from
    // shrinking.
    title_->setMinimumWidth(1);
    bottomRow->addWidget(title_, 1);
    column->addWidget(bottom);

    opacity_ = new QGraphicsOpacityEffect(this);
    opacity_->setOpacity(1.0);
    setGraphicsEffect(opacity_);
    fade_ = new QPropertyAnimation(opacity_, "opacity", this);
    fade_->setDuration(fadeMs);
    // A finished fade-in arrives here as well, hence the check of shown_.
    connect(fade_, &QPropertyAnimation::finished, this, [this] {
        // Faded out: the video shows clean, and a press goes through to nothing.
        if (!shown_) opacity_->setOpacity(0.0);
    });

    // Movement over any of the controls counts too.
    installEventFilter(this);
    // The search is recursive but made once, so it must follow the building of the controls.
    // Without mouse tracking a widget gets movement just while a button is held.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    fullScreenWatch_ = scope.listen(videoFullScreenManagerProvider,
                                    [this](const bool*, const bool& on) { refreshFullScreen(on); });
    // Sets the first glyph by reading the state directly, without waiting for a change.
    refreshFullScreen(scope.read(videoFullScreenManagerProvider).state());

    hideTimer_ = clock_.createTimer();
    // Needs the timer created above. It starts the countdown at once, so the controls also hide
    // when the pointer doesn't move at all.
    poke();
}

VideoOverlayControls::~VideoOverlayControls() = default;

void VideoOverlayControls::refreshFullScreen(bool on) {
    // The tooltip stays "Enter full screen mode" in both variants.
    fullScreen_->setGlyph(on ? Iconz::fullScreenExit() : Iconz::fullScreen(), Qt::white);
}

void VideoOverlayControls::poke() {
    setShown(true);
    hideTimer_->start(std::chrono::duration_cast<Millis>(hideAfter), [this] { setShown(false); });
}

void VideoOverlayControls::setShown(bool shown) {
    // Movement calls this many times a second; the early return keeps a running fade from starting
    // over.
    if (shown == shown_) return;
    shown_ = shown;
    fade_->stop();
    // Starts from the present opacity, so a turn midway doesn't jump: a fade-out caught at 0.4
    // goes from 0.4 back up to 1.0.
    fade_->setStartValue(opacity_->opacity());
    fade_->setEndValue(shown ? 1.0 : 0.0);
    fade_->start();
    // Hidden controls take no clicks, but the movement that brings them back still arrives.
    for (QWidget* w : findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    unsetCursor();
    if (!shown) setCursor(Qt::BlankCursor);
}

void VideoOverlayControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black at 0x66 of 0xFF, or 40 %, keeps white controls readable on bright video; it fades with
    // them under the same effect.
    painter.fillRect(rect(), QColor::fromRgba(0x66000000u));
}

void VideoOverlayControls::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideTitle();
}

void VideoOverlayControls::elideTitle() {
    // Leaves out the layout's margins of 20 on each side: 640 wide gives 600. The cut starts from
    // the full title each time, so widening brings its end back.
    const int room = std::max(0, width() - 40);
    title_->setText(title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, room));
}

bool VideoOverlayControls::eventFilter(QObject* watched, QEvent* event) {
    // While hidden, the children let the mouse through and movement lands on this widget, whose
    // filter on itself still calls poke(). The base class returns false, so the event also reaches
    // its target.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) poke();
    return QWidget::eventFilter(watched, event);
}
