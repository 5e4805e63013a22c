/*
 * Holds the watched data of one station and paints it as a card into the cell rectangle it is
 * given. Three watches, on the station, its image and its name, feed one changed signal, which
 * tells the view to repaint. paint asks face() whether to draw an error icon, a bare card or the
 * full station. The static rectangle functions build on one another from the cell and also serve
 * hit testing, so drawing and clicks agree.
 */
#include "radio/view/station_card.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/tile_image_loader.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "platform/state/state_scope.h"
#include "radio/view/station_page_icon.h"
#include "radio/view/station_title.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kStationCardColumnGap = 10;
constexpr double kStationCardRadius = 12;
}  // namespace

StationCard::StationCard(StateScope& scope, QString uuid, QObject* parent)
    : QObject(parent), uuid_(std::move(uuid)) {
    auto changed = [this] { Q_EMIT this->changed(); };
    station_ = scope.watch(stationManagerProvider(uuid_), changed);
    image_ = scope.watch(stationImageManagerProvider(uuid_), changed);
    name_ = scope.watch(stationNameManagerProvider(uuid_), changed);
}

StationCard::Face StationCard::face() const {
    const auto& station = station_.state();
    // The order matters: an error wins over an older value, and a station still loading counts as
    // empty even when a value is there.
    if (station.hasError()) return Face::error;
    const auto* value = station.valueOrNull();
    if (station.isLoading() || !value || !*value) return Face::empty;
    return Face::station;
}

QString StationCard::caption() const {
    return StationTitle::textFor(name_.state());
}

std::optional<QString> StationCard::imageUrl() const {
    const auto& image = image_.state();
    const auto* value = image.valueOrNull();
    if (image.hasError() || !value || !*value || (*value)->isEmpty()) return std::nullopt;
    return **value;
}

QRect StationCard::cardRect(const QRect& cell) {
    // Half the gap is taken from each side, so a cell 190 wide holds a card of 180 and
    // neighbouring cards stand 10 apart.
    return cell.adjusted(kStationCardColumnGap / 2, 0, -kStationCardColumnGap / 2, 0);
}

QRect StationCard::imageRect(const QRect& cell) {
    const QRect card = cardRect(cell);
    return {card.x() + (card.width() - imageSize) / 2, card.y() + 8, imageSize, imageSize};
}

QRect StationCard::captionRect(const QRect& cell) {
    const QRect image = imageRect(cell);
    const QRect card = cardRect(cell);
    return {card.x() + 8, image.bottom() + 1, card.width() - 16,
            card.bottom() - image.bottom() - 2};
}

QRect StationCard::playButtonRect(const QRect& cell) {
    const QRect image = imageRect(cell);
    // right() and bottom() are the last pixels inside the image, so the 36-pixel button ends 9
    // pixels before them: -44 + 35 = -9.
    return {image.right() - 44, image.bottom() - 44, 36, 36};
}

void StationCard::paint(QPainter& painter, const QRect& cell, bool selected, bool playing,
                        bool hovered, TileImageLoader& images, qreal dpr) const {
    const ThemeData& theme = ThemeController::current();
    const ColorScheme& scheme = theme.colorScheme;
    const bool dark = !ThemeDataX::isLight(theme);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect card = cardRect(cell);
    QPainterPath cardPath;
    // The outline is 1 pixel wide and centred on its path, so half a pixel of inset keeps it
    // inside the card.
    cardPath.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kStationCardRadius,
                            kStationCardRadius);
    painter.setPen(
        QPen(dark ? QColor(255, 255, 255, 10) : ColorX::withAlpha(scheme.onSurface, 0.05), 1));
    painter.setBrush(theme.cardColor);
    painter.drawPath(cardPath);

    switch (face()) {
        case Face::error: {
            const int side = missingIconSize;
            const QRect icon(card.center().x() - side / 2, card.center().y() - side / 2, side,
                             side);
            painter.drawPixmap(icon,
                               Iconz::pixmap(Iconz::imageMissing(), side, theme.iconColor, dpr));
            break;
        }
        case Face::empty:
            break;
        case Face::station: {
            const QRect image = imageRect(cell);
            QPainterPath round;
            round.addRoundedRect(image, StationPageIcon::cornerRadius,
                                 StationPageIcon::cornerRadius);
            painter.fillPath(round, theme.cardColor);
            std::optional<QImage> picture;
            // Until the loader has the picture the fallback is drawn; the grid repaints once it is
            // ready.
            if (const auto url = imageUrl())
                picture = images.imageFor(Audio(AudioData{.imageUrl = *url}), imageSize * 2);
            if (picture) {
                painter.save();
                painter.setClipPath(round);
                // Scaled to device pixels, then divided by dpr for the target: at a ratio of 2 the
                // picture has twice the box's height in pixels and is drawn at the box's height.
                // What is wider than the box is centred and clipped at the sides.
                const QImage scaled =
                    picture->scaledToHeight(qRound(image.height() * dpr), Qt::SmoothTransformation);
                QRectF target(0, 0, scaled.width() / dpr, scaled.height() / dpr);
                target.moveCenter(QRectF(image).center());
                painter.drawImage(target, scaled);
                painter.restore();
            } else {
                StationPageIcon::paintFallBack(painter, image, uuid_, selected, dpr);
            }
            const QRect captionBox = captionRect(cell);
            painter.setPen(ColorX::withAlpha(scheme.onSurface, 0.9));
            const QFontMetrics metrics(painter.font());
            // The text may fill two lines with 10 pixels held back: a cell 190 wide leaves a
            // caption of 164, so it is elided beyond 2 * 164 - 10 = 318.
            const QString text =
                metrics.elidedText(caption(), Qt::ElideRight, captionBox.width() * 2 - 10);
            painter.drawText(captionBox.adjusted(0, 6, 0, 0),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
            if (hovered || selected) {
                const QRect play = playButtonRect(cell);
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::white);
                painter.drawEllipse(play);
                // A hovered card that isn't the current station shows play even while audio is
                // playing.
                const IconData icon = selected && playing ? Iconz::pause() : Iconz::playFilled();
                painter.drawPixmap(play.adjusted(8, 8, -8, -8),
                                   Iconz::pixmap(icon, 20, Qt::black, dpr));
            }
            break;
        }
    }
    // Painted last, so the tint covers the card's contents whatever its face.
    if (hovered) painter.fillPath(cardPath, dark ? QColor(255, 255, 255, 25) : QColor(0, 0, 0, 25));
    painter.restore();
}
