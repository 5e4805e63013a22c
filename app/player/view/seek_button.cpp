/*
 * Sends a relative seek to the position manager on a click, and paints the step's number over the
 * glyph where the icon set needs it. One flag, fixed at construction, picks the step, the glyph
 * and the number together.
 */
#include "player/view/seek_button.h"

#include "common/view/icons/iconz.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/position_manager.h"

#include <QPainter>

using namespace Qt::StringLiterals;

SeekButton::SeekButton(StateScope& scope, bool active, bool forward, QColor iconColor,
                       QWidget* parent)
    : PlayerIconButton(parent), forward_(forward), iconColor_(iconColor) {
    setCheckable(false);
    setEnabled(active);
    // The action holds a reference to the scope, which must outlive the button.
    setAction([this, &scope] {
        detachLogged(scope.read(positionManagerProvider).seekInSeconds(forward_ ? 30 : -10),
                     u"SeekButton"_s);
    });
    refresh();
}

QString SeekButton::overlayText() const {
    // An empty text makes paintEvent() stop after the base class has drawn the glyph.
    if (Iconz::iconSetIndex() != 0) return {};
    return forward_ ? u"30"_s : u"10"_s;
}

void SeekButton::refresh() {
    setGlyph(forward_ ? Iconz::forward30() : Iconz::backward10(), iconColor_);
}

void SeekButton::paintEvent(QPaintEvent* event) {
    PlayerIconButton::paintEvent(event);
    const QString text = overlayText();
    if (text.isEmpty()) return;
    QPainter p(this);
    QFont font = this->font();
    font.setPixelSize(7);
    p.setFont(font);
    p.setPen(iconColor_);
    const QRect box = rect().adjusted(0, 0, -5, 0);
    p.drawText(box, Qt::AlignRight | Qt::AlignBottom, text);
}
