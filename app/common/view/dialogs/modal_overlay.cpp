/*
 * Lays a dimmed layer over a window and keeps one card placed on it, following the window's size
 * and the card's layout through an event filter. Barrier taps, Escape and outside callers all end
 * in close(), which hides the layer, schedules its deletion and then hands the value to the
 * callback. That callback is set after open() returns.
 */
#include "common/view/dialogs/modal_overlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

ModalOverlay* ModalOverlay::open(QWidget* context, QWidget* card, bool barrierDismissible,
                                 Placement placement) {
    QWidget* window = context ? context->window() : nullptr;
    auto* overlay = new ModalOverlay(window, card, barrierDismissible, placement);
    // Raised above overlays already in the window, then the card takes the focus so that keys go
    // to it and not to the widgets beneath.
    overlay->show();
    overlay->raise();
    card->setFocus(Qt::PopupFocusReason);
    return overlay;
}

ModalOverlay::ModalOverlay(QWidget* window, QWidget* card, bool barrierDismissible,
                           Placement placement)
    : QWidget(window), card_(card), barrierDismissible_(barrierDismissible), placement_(placement) {
    setObjectName(u"ModalOverlay"_s);
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    card->setParent(this);
    // Any view shown as a dialog stands on the theme's dialog surface, not on the bare scrim.
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->installEventFilter(this);
    card->show();
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    } else {
        // No window to draw over: the overlay is its own top-level window.
        resize(qMax(card->sizeHint().width() + 64, 600), qMax(card->sizeHint().height() + 64, 400));
    }
    relayout();
}

ModalOverlay* ModalOverlay::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* overlay = qobject_cast<ModalOverlay*>(const_cast<QWidget*>(w))) return overlay;
    return nullptr;
}

QList<ModalOverlay*> ModalOverlay::openOverlays(const QWidget* window) {
    QList<ModalOverlay*> out;
    if (!window) return out;
    // A closed overlay remains a child of the window until its deferred deletion, so it has to be
    // skipped.
    for (auto* child : window->findChildren<ModalOverlay*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isClosed()) out << child;
    return out;
}

void ModalOverlay::relayout() {
    if (!card_) return;
    const QSize hint = card_->sizeHint().expandedTo(card_->minimumSizeHint());
    if (placement_ == Placement::bottomSheet) {
        // 16 at the sides and the bottom, at most up to 64 from the top.
        const int w = qMax(0, width() - 32);
        // In a window of 400 by 800 the sheet is 368 wide and at most 720 high; a height of 300
        // puts its top at 800 - 16 - 300 = 484.
        const int maxH = qMax(0, height() - 64 - 16);
        const int h =
            qMin(card_->hasHeightForWidth() ? card_->heightForWidth(w) : hint.height(), maxH);
        card_->setGeometry(16, height() - 16 - h, w, h);
    } else {
        // Centred with at least 16 on each side: in a window 1000 wide, a hint of 480 stays 480
        // and starts at 260. The height follows the final width, as a narrower card may wrap more
        // text.
        const int w = qMin(hint.width(), qMax(0, width() - 32));
        const int h = qMin(card_->hasHeightForWidth() ? card_->heightForWidth(w) : hint.height(),
                           qMax(0, height() - 32));
        card_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    }
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        relayout();
    }
    // Changes inside the card's layout post this event to it, so a rebuilt dialog is resized and
    // placed again. The events are observed, not consumed.
    if (watched == card_ && event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    // A press the card leaves unhandled also arrives here, hence the geometry test. Accepting it
    // keeps it from the window below.
    if (card_ && !card_->geometry().contains(event->position().toPoint())) tapBarrier();
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed even when the overlay cannot be dismissed, so it does not act on the
        // window behind.
        if (barrierDismissible_) close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalOverlay::tapBarrier() {
    if (barrierDismissible_) close();
}

void ModalOverlay::close(std::optional<std::any> value) {
    if (closed_) return;
    // Set first, so a close() from within the callback does nothing.
    closed_ = true;
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    hide();
    // The callback is moved out and called last, when the overlay is already hidden and marked
    // closed. Deferred deletion lets the event handler that led here finish on a live object.
    auto callback = std::move(onClosed_);
    deleteLater();
    if (callback) callback(std::move(value));
}
