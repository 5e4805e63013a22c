#include "local_audio/view/album_card_delegate.h"

#include "common/view/cards/card_geometry.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/cover_background.h"
#include "common/view/images/image_painter.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "local_audio/view/album_grid_model.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/local_audio_page_rules.h"

#include <QPainter>
#include <QPainterPath>

AlbumCardDelegate::AlbumCardDelegate(AlbumGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QRect AlbumCardDelegate::coverRect(const QRect& cell) {
    return CardGeometry::pictureRect(cell, AlbumGrid::coverSize);
}

QRect AlbumCardDelegate::captionRect(const QRect& cell) {
    return CardGeometry::captionRect(coverRect(cell));
}

QRect AlbumCardDelegate::playButtonRect(const QRect& cell) {
    return CardGeometry::playButtonRect(coverRect(cell));
}

// A 28 by 28 square in the lower left of the cover. bottom() is the last row inside, so for a
// cover 100 high at y 0 it is 99: the badge starts at 65, ends at 92 and leaves 7 rows below.
QRect AlbumCardDelegate::pinBadgeRect(const QRect& cell) {
    const QRect cover = coverRect(cell);
    return {cover.x() + 6, cover.bottom() - 34, 28, 28};
}

// One set of faces is kept. Another border, card colour or pixel ratio, or a still empty cache,
// paints both again and overwrites what an earlier returned reference points to.
const AlbumCardDelegate::CardFaces& AlbumCardDelegate::faces(const QColor& border,
                                                             const QColor& card,
                                                             qreal ratio) const {
    if (faces_.border == border.rgba() && faces_.card == card.rgba() && faces_.ratio == ratio &&
        !faces_.plain.isNull())
        return faces_;
    const QRect cover(0, 0, AlbumGrid::coverSize, AlbumGrid::coverSize);
    auto face = [&](bool withDisc) {
        // The pixmap is sized in device pixels, and its ratio lets the code below draw in logical
        // ones: a side of 100 at ratio 1.5 gives 150 pixels.
        QPixmap pixmap(cover.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(card);
        // Half a pixel inwards on each side, so the 1 wide pen stays inside the pixmap instead of
        // being cut at its edge.
        painter.drawRoundedRect(QRectF(cover).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        if (withDisc) {
            QPainterPath clip;
            clip.addRoundedRect(cover, 10, 10);
            painter.setClipPath(clip);
            CoverBackground::paint(painter, cover);
        }
        return pixmap;
    };
    faces_ = {border.rgba(), card.rgba(), ratio, face(false), face(true)};
    return faces_;
}

QSize AlbumCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return grid_->gridSize();
}

void AlbumCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const qint64 albumId = index.data(AlbumGridModel::albumIdRole).toLongLong();
    const QRect cell = option.rect;
    const QRect cover = coverRect(cell);
    const bool hovered = grid_->hoveredRow() == index.row();
    // The theme's colours, not the view's palette: the style sheet makes the item views'
    // backgrounds transparent, so their palette carries no surface colour to tell light from dark.
    const ThemeData& theme = ThemeController::current();
    const ColorScheme& scheme = theme.colorScheme;
    // The view uses the same painter for the other cells, so the changes made here are undone by
    // restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    // The card itself: a box in the card colour with a faint border, so that a round cover
    // or the disc does not float, and the hover tint covers a shape that is always there.
    const bool dark = !ThemeDataX::isLight(theme);
    const QColor border =
        dark ? QColor(255, 255, 255, 1) : ColorX::withAlpha(scheme.onSurface, 0.05);
    const qreal ratio = painter->device()->devicePixelRatioF();
    const CardFaces& card = faces(border, theme.cardColor, ratio);
    // Decoded, cut square and rounded on a worker: here it is only copied.
    const int pixelSide = coverDecodeSize(AlbumGrid::coverSize, ratio);
    // The radius is in device pixels like the image: 10 at ratio 1.5 becomes 15, and it does not
    // fall below 1.
    const int cornerRadius = qMax(1, qRound(10 * ratio));
    if (auto image = grid_->cells().cover(albumId, pixelSide, cornerRadius)) {
        ImagePainter::copy(*painter, cover.topLeft(), card.plain);
        ImagePainter::copy(*painter, QRectF(cover), *image);
    } else {
        ImagePainter::copy(*painter, cover.topLeft(), card.fallback);
    }
    if (hovered) {
        // Darker in a light theme, lighter in a dark one.
        QPainterPath clip;
        clip.addRoundedRect(cover, 10, 10);
        painter->fillPath(clip, dark ? QColor(255, 255, 255, 51) : QColor(0, 0, 0, 51));
    }

    const QRect caption = captionRect(cell);
    const auto name = grid_->cells().albumName(albumId);
    if (name) {
        painter->setPen(ColorX::withAlpha(scheme.onSurface, 0.9));
        QFont font = option.font;
        painter->setFont(font);
        // Elided widths depend on the font, so another font empties the whole cache.
        if (font != captionFont_) {
            captionFont_ = font;
            captions_.clear();
        }
        // About two lines' worth, with an ellipsis; measured once per name, not every paint.
        auto& [named, wrapped] = captions_[albumId];
        if (wrapped.isNull() || named != *name) {
            named = *name;
            wrapped =
                QFontMetrics(font).elidedText(*name, Qt::ElideRight, caption.width() * 2 - 10);
        }
        painter->drawText(caption.adjusted(0, 6, 0, 0),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, wrapped);
    } else {
        // A shimmer stand-in while the name is unknown.
        QColor shade = scheme.onSurface;
        shade.setAlphaF(0.08f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(shade);
        painter->drawRoundedRect(
            QRect(caption.x() + 20, caption.y() + 10, caption.width() - 40, 12), 4, 4);
    }

    if (grid_->isPinned(albumId)) {
        const QRect badge = pinBadgeRect(cell);
        painter->setPen(Qt::NoPen);
        // A scheme without inverse colours falls back to onSurface here and to surface for the
        // pin. The 28 square less 6 on each side leaves 16, the size asked for the icon.
        painter->setBrush(scheme.inverseSurface.isValid() ? scheme.inverseSurface
                                                          : scheme.onSurface);
        painter->drawEllipse(badge);
        painter->drawPixmap(
            badge.adjusted(6, 6, -6, -6),
            Iconz::pixmap(
                Iconz::pinFilled(), 16,
                scheme.onInverseSurface.isValid() ? scheme.onInverseSurface : scheme.surface,
                painter->device()->devicePixelRatioF()));
    }
    // Drawn after the tint, which would otherwise dull the white disc.
    if (hovered) {
        const QRect play = playButtonRect(cell);
        painter->setPen(Qt::NoPen);
        // White with a black icon, as on every card.
        painter->setBrush(Qt::white);
        painter->drawEllipse(play);
        painter->drawPixmap(play.adjusted(9, 9, -9, -9),
                            Iconz::pixmap(Iconz::playFilled(), 18, Qt::black,
                                          painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}
