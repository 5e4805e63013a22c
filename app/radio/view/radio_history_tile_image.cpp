/*
 * Follows the art lookup for one title and paints its current state into a box that the caller
 * supplies. The watch set up in the constructor emits changed() whenever the lookup moves on, and
 * paint() reads the state afresh each time, so no picture or phase is stored here.
 */
#include "radio/view/radio_history_tile_image.h"

#include "common/data/audio.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/tile_image_loader.h"
#include "common/view/theme/theme_controller.h"
#include "platform/state/state_scope.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

RadioHistoryTileImage::RadioHistoryTileImage(StateScope& scope, QString title, QObject* parent)
    : QObject(parent), title_(std::move(title)) {
    // The parameter has been moved from by now, so the lookup key must come from title_.
    art_ = scope.watch(onlineArtManagerProvider(std::optional<QString>(title_)),
                       [this] { Q_EMIT changed(); });
}

RadioHistoryTileImage::Phase RadioHistoryTileImage::phase() const {
    const auto& state = art_.state();
    // Loading is tested first, so a lookup that is running again shows the ring even if it still
    // holds an earlier value.
    if (state.isLoading()) return Phase::loading;
    return artUrl() ? Phase::art : Phase::noArt;
}

std::optional<QString> RadioHistoryTileImage::artUrl() const {
    const auto& state = art_.state();
    if (state.hasError()) return std::nullopt;
    const auto* value = state.valueOrNull();
    // There may be no value yet, a value that says there is no art, or an empty address; all three
    // count as no art.
    if (!value || !*value || (*value)->isEmpty()) return std::nullopt;
    return **value;
}

void RadioHistoryTileImage::paint(QPainter& painter, const QRect& box, TileImageLoader& images,
                                  qreal dpr) const {
    const ThemeData& theme = ThemeController::current();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath round;
    round.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.setClipPath(round);
    const Phase now = phase();
    std::optional<QImage> picture;
    bool failed = now != Phase::art;
    if (now == Phase::art) {
        const Audio holder(AudioData{.imageUrl = *artUrl()});
        picture = images.imageFor(holder, decodeSide);
        // Asked after imageFor and with the same side, so the answer concerns the very picture
        // just requested. With neither a picture nor a failure it is still on its way and the ring
        // is drawn.
        failed = !TileImageLoader::hasPicture(holder) || images.hasFailed(holder, decodeSide);
    }
    if (picture) {
        // Fitted to the height, centred.
        const QImage scaled =
            picture->scaledToHeight(qRound(box.height() * dpr), Qt::SmoothTransformation);
        // Back from device pixels to logical ones. At dpr 2 a box 40 high needs 80 pixels: a
        // picture of 80 by 40 is scaled to 160 by 80 and drawn 80 by 40, and the clip cuts 20 from
        // each side.
        QRectF target(0, 0, scaled.width() / dpr, scaled.height() / dpr);
        target.moveCenter(QRectF(box).center());
        painter.drawImage(target, scaled);
    } else if (now == Phase::loading || !failed) {
        const QRectF ring(box.center().x() - 8, box.center().y() - 8, 16, 16);
        painter.setPen(QPen(theme.colorScheme.primary, 2));
        // Qt counts angles in sixteenths of a degree: the arc starts at twelve o'clock and runs
        // 270 degrees clockwise.
        painter.drawArc(ring, 90 * 16, -270 * 16);
    } else {
        const int icon = 20;
        const QRect target(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon);
        painter.drawPixmap(target, Iconz::pixmap(Iconz::radio(), icon, theme.iconColor, dpr));
    }
    painter.restore();
}
