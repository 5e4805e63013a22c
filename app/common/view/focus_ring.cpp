#include "common/view/focus_ring.h"

#include "common/view/theme/theme_controller.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextEdit>
#include <QWidget>

namespace {

constexpr int ringWidth = 2;

// The ring: a frame on the control's edge that lets every click through.
class FocusRingFrame : public QWidget {
public:
    explicit FocusRingFrame(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(ThemeController::current().colorScheme.primary, ringWidth);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const qreal inset = ringWidth / 2.0;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        const qreal radius = std::min<qreal>(8.0, std::min(r.width(), r.height()) / 2.0);
        p.drawRoundedRect(r, radius, radius);
    }
};

bool focusRingShowsItself(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

}  // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing() {
    if (ring_) delete ring_.data();
}

QWidget* FocusRing::target() const {
    return ring_ && ring_->isVisible() ? target_.data() : nullptr;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || widget != QApplication::focusWidget()) break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Qt also gives the Tab reason when the focused control goes away and the focus
            // moves on by itself (a page replaced after a click): only the key shows the ring.
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && tabKeyDown_)
                showAround(widget);
            else if (widget != target_)
                hide();
            break;
        }
        case QEvent::FocusOut:
            if (watched == target_ && !QApplication::focusWidget()) hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == target_) place();
            break;
        case QEvent::Hide:
            if (watched == target_) hide();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            tabKeyDown_ = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            break;
        }
        case QEvent::KeyRelease:
            tabKeyDown_ = false;
            break;
        case QEvent::MouseButtonPress:
            // A click moves on from the keyboard's focus even where it takes no focus.
            if (target_ && ring_ && ring_->isVisible()) hide();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {
// Where the ring goes: the control's parent, unless that takes every child as a pane of its
// own (a splitter), then the first one above that does not.
QWidget* focusRingHolder(QWidget* target) {
    QWidget* holder = target->parentWidget();
    while (holder && qobject_cast<QSplitter*>(holder)) holder = holder->parentWidget();
    return holder;
}
}  // namespace

void FocusRing::showAround(QWidget* target) {
    QWidget* parent = focusRingHolder(target);
    if (!parent || focusRingShowsItself(target)) {
        hide();
        return;
    }
    target_ = target;
    if (!ring_) ring_ = new FocusRingFrame(parent);
    if (ring_->parentWidget() != parent) ring_->setParent(parent);
    place();
    ring_->show();
    ring_->raise();
}

void FocusRing::hide() {
    target_ = nullptr;
    if (ring_) ring_->hide();
}

void FocusRing::place() {
    if (!ring_ || !target_) return;
    // On the control's own edge: a ring around it would be cut off where the control meets
    // the edge of what holds it (a chip at the end of its row, a tile in a list).
    QWidget* holder = ring_->parentWidget();
    ring_->setGeometry(QRect(target_->mapTo(holder, QPoint(0, 0)), target_->size()));
    ring_->update();
}
