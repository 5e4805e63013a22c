#include "local_audio/view/album_card_delegate.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/cover_background.h"
#include "local_audio/view/album_grid_model.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/local_audio_page_rules.h"

#include <QPainter>
#include <QPainterPath>

AlbumCardDelegate::AlbumCardDelegate(AlbumGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QRect AlbumCardDelegate::coverRect(const QRect& cell) {
    const int side = AlbumGrid::coverSize;
    return {cell.x() + (cell.width() - side) / 2, cell.y() + 4, side, side};
}

QRect AlbumCardDelegate::captionRect(const QRect& cell) {
    const QRect cover = coverRect(cell);
    return {cover.x(), cover.bottom() + 1, cover.width(), 50};
}

QRect AlbumCardDelegate::playButtonRect(const QRect& cell) {
    const QRect cover = coverRect(cell);
    return {cover.right() - 44, cover.bottom() - 44, 36, 36};
}

QRect AlbumCardDelegate::pinBadgeRect(const QRect& cell) {
    const QRect cover = coverRect(cell);
    return {cover.x() + 6, cover.bottom() - 34, 28, 28};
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
    const QPalette& palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    QPainterPath clip;
    clip.addRoundedRect(cover, 10, 10);
    painter->save();
    painter->setClipPath(clip);
    const int pixelSide =
        coverDecodeSize(AlbumGrid::coverSize, painter->device()->devicePixelRatioF());
    if (auto image = grid_->cells().cover(albumId, pixelSide)) {
        const QSizeF drawn =
            QSizeF(image->size()).scaled(QSizeF(cover.size()), Qt::KeepAspectRatioByExpanding);
        painter->drawImage(
            QRectF(QPointF(cover.center()) - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
            *image);
    } else {
        CoverBackground::paint(*painter, cover);
    }
    if (hovered) {
        // Darker in a light theme, lighter in a dark one.
        const bool dark = palette.color(QPalette::Window).lightnessF() < 0.5;
        painter->fillRect(cover, dark ? QColor(255, 255, 255, 51) : QColor(0, 0, 0, 51));
    }
    painter->restore();

    const QRect caption = captionRect(cell);
    const auto name = grid_->cells().albumName(albumId);
    if (name) {
        painter->setPen(palette.color(QPalette::WindowText));
        QFont font = option.font;
        painter->setFont(font);
        const QFontMetrics metrics(font);
        // About two lines' worth, with an ellipsis.
        const QString wrapped = metrics.elidedText(*name, Qt::ElideRight, caption.width() * 2 - 10);
        painter->drawText(caption.adjusted(0, 6, 0, 0),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, wrapped);
    } else {
        // A shimmer stand-in while the name is unknown.
        QColor shade = palette.color(QPalette::WindowText);
        shade.setAlphaF(0.08f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(shade);
        painter->drawRoundedRect(
            QRect(caption.x() + 20, caption.y() + 10, caption.width() - 40, 12), 4, 4);
    }

    if (grid_->isPinned(albumId)) {
        const QRect badge = pinBadgeRect(cell);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::Base));
        painter->drawEllipse(badge);
        painter->drawPixmap(
            badge.adjusted(6, 6, -6, -6),
            Iconz::pixmap(Iconz::pinFilled(), 16, palette.color(QPalette::WindowText),
                          painter->device()->devicePixelRatioF()));
    }
    if (hovered) {
        const QRect play = playButtonRect(cell);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::Highlight));
        painter->drawEllipse(play);
        painter->drawPixmap(
            play.adjusted(9, 9, -9, -9),
            Iconz::pixmap(Iconz::playFilled(), 18, palette.color(QPalette::HighlightedText),
                          painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}
