/*
 * Draws a small clickable badge whose colours depend on a single active flag. Hover and focus both
 * feed that flag through setActive(), and each handler considers the other source, so the badge
 * goes back to its resting colours only when neither holds. Click, Return and Space run the same
 * callback.
 */
#include "common/view/cards/audio_card_vignette.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

AudioCardVignette::AudioCardVignette(std::function<void()> onTap, IconData iconData,
                                     QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), icon_(std::move(iconData)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(38, 38);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::of().unPinAlbum());
    setAccessibleName(AppLocalizations::of().unPinAlbum());
}

QColor AudioCardVignette::fillColor() const {
    const ColorScheme& s = ThemeController::current().colorScheme;
    if (active_) return s.primary;
    // Themes may leave the inverse colours unset. The fallback here is paired with the one in
    // iconColor(): onSurface behind, surface for the icon, so the two keep their contrast.
    return s.inverseSurface.isValid() ? s.inverseSurface : s.onSurface;
}

QColor AudioCardVignette::iconColor() const {
    const ColorScheme& s = ThemeController::current().colorScheme;
    if (active_) return s.onPrimary;
    return s.onInverseSurface.isValid() ? s.onInverseSurface : s.surface;
}

void AudioCardVignette::setActive(bool active) {
    // Moving from hover to focus leaves the flag as it is, and no repaint is needed.
    if (active_ == active) return;
    active_ = active;
    update();
}

void AudioCardVignette::focusInEvent(QFocusEvent*) {
    setActive(true);
}
void AudioCardVignette::focusOutEvent(QFocusEvent*) {
    // Losing focus under the pointer keeps the badge active.
    setActive(hover_.hovered());
}

void AudioCardVignette::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the badge cancels the tap. The base handler is not called, as it would
    // ignore the event and let it go on to the parent.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
}

void AudioCardVignette::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && onTap_) {
        onTap_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AudioCardVignette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, 37.5, 37.5);
    QPainterPath path;
    // Rounded top-right and bottom-left corners, square otherwise.
    const double k = 12;
    // Clockwise from the top left. The first arc runs from (25.5, 0) to (37.5, 12), the second
    // from (12, 37.5) to (0, 25.5); the negative sweeps keep both going clockwise.
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - k, r.top());
    path.arcTo(QRectF(r.right() - 2 * k, r.top(), 2 * k, 2 * k), 90, -90);
    path.lineTo(r.bottomRight());
    path.lineTo(r.left() + k, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * k, 2 * k, 2 * k), 270, -90);
    path.closeSubpath();
    p.fillPath(path, fillColor());
    const int side = ThemeController::current().iconSize;
    QRect icon(0, 0, side, side);
    icon.moveCenter(r.center().toPoint());
    // Rendering for the device pixel ratio keeps the icon sharp on scaled screens.
    p.drawPixmap(icon, Iconz::pixmap(icon_, side, iconColor(), devicePixelRatioF()));
}
