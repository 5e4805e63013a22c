/*
 * Paints a dialog's badge as a filled circle with an icon in the contrasting colour, reading the
 * theme at each paint so that a repaint picks up a new scheme.
 */
#include "common/view/dialogs/modal_avatar.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"

#include <QPainter>

ModalAvatar::ModalAvatar(ModalLevel level, std::optional<IconData> icon, QWidget* parent)
    : QWidget(parent), level_(level), icon_(std::move(icon)) {
    setFixedSize(48, 48);
}

void ModalAvatar::paintEvent(QPaintEvent*) {
    const auto& scheme = ThemeController::current().colorScheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ModalLevelX::backgroundColor(level_, scheme));
    p.drawEllipse(QRectF(0, 0, 48, 48));
    const IconData icon = icon_ ? *icon_ : ModalLevelX::defaultIcon(level_);
    // The 24-wide icon is centred in the 48-wide circle by an offset of (48 - 24) / 2 = 12.
    const QPixmap pm =
        Iconz::pixmap(icon, 24, ModalLevelX::getColor(level_, scheme), devicePixelRatioF());
    p.drawPixmap(12, 12, pm);
}
