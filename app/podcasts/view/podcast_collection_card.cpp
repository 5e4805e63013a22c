/*
 * Draws one cell of the podcast grid and works out where the picture, caption and play button sit
 * in it. The static rectangle functions all derive from the picture's rectangle, and the grid uses
 * the same functions for hover and clicks, so what is drawn and what reacts to the pointer stay
 * aligned. paint() takes the feed and its update flag from the model, then asks the grid for the
 * name and picture. The delegate itself keeps no state per podcast.
 */
#include "podcasts/view/podcast_collection_card.h"

#include "common/view/cards/card_geometry.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/image_painter.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"
#include "podcasts/view/podcast_collection_grid.h"

#include <QPainter>
#include <QPainterPath>

PodcastCollectionCard::PodcastCollectionCard(PodcastCollectionGrid* grid)
    : QStyledItemDelegate(grid), grid_(grid) {}

QRect PodcastCollectionCard::imageRect(const QRect& cell) {
    return CardGeometry::pictureRect(cell, PodcastCollectionGrid::imageSize);
}

QRect PodcastCollectionCard::captionRect(const QRect& cell) {
    return CardGeometry::captionRect(imageRect(cell));
}

QRect PodcastCollectionCard::cardRect(const QRect& cell) {
    return imageRect(cell).united(captionRect(cell));
}

QRect PodcastCollectionCard::playButtonRect(const QRect& cell) {
    return CardGeometry::playButtonRect(imageRect(cell));
}

QString PodcastCollectionCard::caption(const std::optional<QString>& name) {
    // A name of spaces only counts as missing, but a usable name is returned untrimmed.
    if (!name || name->trimmed().isEmpty()) return AppLocalizations::of().podcast();
    return *name;  // plain text, decoded where it entered
}

QSize PodcastCollectionCard::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return grid_->gridSize();
}

void PodcastCollectionCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QVariant feed = index.data(PodcastCollectionGridModel::feedUrlRole);
    // An empty cell has no feed URL. Leaving here also keeps face() from opening a watch for an
    // empty string, and comes before save(), so the painter's save and restore stay paired.
    if (!feed.isValid()) return;
    const QString feedUrl = feed.toString();
    const bool updated = index.data(PodcastCollectionGridModel::updatedRole).toBool();
    // The first call for a feed starts its watch and possibly a picture load, so painting is what
    // triggers fetching. Results that arrive later cause another paint through the grid's
    // repaintFeed().
    const PodcastCollectionGrid::CardFace face = grid_->face(feedUrl);

    const QRect cell = option.rect;
    const QRect image = imageRect(cell);
    const ThemeData& theme = ThemeController::current();
    const ColorScheme& scheme = theme.colorScheme;
    const bool dark = !ThemeDataX::isLight(theme);
    const qreal ratio = painter->device()->devicePixelRatioF();
    const bool hovered = grid_->hoveredRow() == index.row();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    QPainterPath clip;
    clip.addRoundedRect(image, 10, 10);
    painter->setPen(
        QPen(dark ? QColor(255, 255, 255, 8) : ColorX::withAlpha(scheme.onSurface, 0.05), 1));
    painter->setBrush(theme.cardColor);
    // The half pixel inset puts the 1 pixel pen on pixel centres, which keeps the straight edges
    // sharp and inside the picture area.
    painter->drawRoundedRect(QRectF(image).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // While the podcast's information is still unknown there is no URL either, so the glyph shows
    // until a URL arrives.
    const bool hasImageUrl = face.info && face.info->imageUrl && !face.info->imageUrl->isEmpty();
    if (face.image) {
        // The clip must end with the picture, otherwise the caption below would be cut away.
        painter->save();
        painter->setClipPath(clip);
        ImagePainter::paint(*painter, QRectF(image), *face.image, BoxFit::cover);
        painter->restore();
    } else if (!hasImageUrl || face.imageFailed) {
        // No picture, or one that failed: the podcast glyph; nothing while it loads.
        const int glyph = PodcastCollectionGrid::glyphSize;
        // QRect::center() rounds down for even sizes, hence the + 1. For a picture from 0 to 149
        // the centre is 74, so the 105 pixel glyph starts at 74 - 52 + 1 = 23 and leaves 23 pixels
        // before it and 22 after.
        const QRect glyphRect(image.center().x() - glyph / 2 + 1,
                              image.center().y() - glyph / 2 + 1, glyph, glyph);
        painter->drawPixmap(
            glyphRect,
            Iconz::pixmap(Iconz::podcast(), glyph,
                          theme.iconColor.isValid() ? theme.iconColor : scheme.onSurface, ratio));
    }
    if (hovered) painter->fillPath(clip, dark ? QColor(255, 255, 255, 51) : QColor(0, 0, 0, 51));

    const QRect text = captionRect(cell);
    QFont font = option.font;
    QColor color = ColorX::withAlpha(scheme.onSurface, 0.9);
    if (updated) {
        font = theme.textTheme.bodyMedium.font();
        font.setWeight(QFont::Bold);
        color = scheme.primary;
    }
    painter->setFont(font);
    painter->setPen(color);
    const QString name = caption(face.info ? face.info->name : std::nullopt);
    // Elides for two wrapped lines, less 10 pixels because word wrap seldom fills the first line:
    // a caption 150 wide gets 290 pixels of text.
    const QString shown =
        QFontMetrics(font).elidedText(name, Qt::ElideRight, text.width() * 2 - 10);
    painter->drawText(text.adjusted(0, 6, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                      shown);

    if (hovered) {
        const QRect play = playButtonRect(cell);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawEllipse(play);
        painter->drawPixmap(play.adjusted(9, 9, -9, -9),
                            Iconz::pixmap(Iconz::playFilled(), 18, Qt::black, ratio));
    }
    painter->restore();
}
