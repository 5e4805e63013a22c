/*
 * Paints a round button whose icon follows two watched managers, the play state and the queue. A
 * change of either leads to refresh(), which works out the pause flag and asks for a repaint;
 * paintEvent() reads that flag. A click goes to LibraryNavigation and leaves the flag alone, so
 * the icon turns when the managers report back.
 */
#include "local_audio/view/page_play_button.h"

#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"
#include "local_audio/view/library_navigation.h"
#include "platform/state/state_scope.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

PagePlayButton::PagePlayButton(StateScope& scope, PlayAnywhereParam param, QWidget* parent)
    : QToolButton(parent), param_(std::move(param)) {
    setObjectName(u"pagePlayButton"_s);
    setFixedSize(50, 50);
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::of().playAll());
    playing_ = scope.watch(playPauseManagerProvider, [this] { refresh(); });
    queue_ = scope.watch(queueManagerProvider, [this] { refresh(); });
    connect(this, &QToolButton::clicked, this,
            [this, scope = &scope] { LibraryNavigation::playAnywhere(*scope, param_); });
    refresh();
}

void PagePlayButton::refresh() {
    // Both must hold: with another page's queue playing, or this page's queue paused, the button
    // offers play.
    showsPause_ = playing_.state() && queue_.state().name() == param_.pageId;
    update();
}

bool PagePlayButton::event(QEvent* event) {
    // The base class handles the event first, so the style has already set its minimum when the
    // fixed one is restored.
    const bool handled = QToolButton::event(event);
    // The style sheet sets its own minimum when it polishes the button: put the fixed size back.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setMinimumSize(sizeHint());
    return handled;
}

void PagePlayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Highlight);
    if (underMouse()) fill = fill.lighter(110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    const int side = 22;
    // The integer centre of a 50 pixel side is 24, so the icon starts at 24 - 10 = 14 and leaves
    // 14 pixels on both sides of its 22.
    const QRect icon(rect().center() - QPoint(side / 2 - 1, side / 2 - 1), QSize(side, side));
    painter.drawPixmap(
        icon, Iconz::pixmap(showsPause_ ? Iconz::pause() : Iconz::playFilled(), side,
                            palette().color(QPalette::HighlightedText), devicePixelRatioF()));
}
