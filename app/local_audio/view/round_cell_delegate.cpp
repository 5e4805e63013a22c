#include "local_audio/view/round_cell_delegate.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/local_audio_page_rules.h"
#include "local_audio/view/round_cell_grid.h"
#include "local_audio/view/round_covers.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void drawBand(QPainter& painter, const QRect& circle, const QString& text, const QColor& band,
              const QColor& color, const QFont& font) {
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 8;
    const QRect box(circle.x(), circle.center().y() - height / 2, circle.width(), height);
    if (band.alpha() > 0) painter.fillRect(box, band);
    painter.setPen(color);
    painter.setFont(font);
    painter.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                     metrics.elidedText(text, Qt::ElideRight, box.width() - 16));
}

}  // namespace

RoundCellDelegate::RoundCellDelegate(RoundCellGrid* grid)
    : QStyledItemDelegate(grid), grid_(grid) {}

QRect RoundCellDelegate::circleRect(const QRect& cell) {
    const int side = qMin(cell.width(), cell.height()) - RoundCellGrid::spacing;
    return {cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2, side,
            side};
}

QImage RoundCellDelegate::artistPicture(const QString& artist, const QRect& circle,
                                        qreal pixelRatio, const QList<QImage>& covers,
                                        const QFont& font) const {
    const ThemeData& theme = ThemeController::current();
    QList<qint64> sources{circle.width(), qRound64(pixelRatio * 1000), theme.cardColor.rgba(),
                          qint64(qHash(font.key()))};
    for (const QImage& cover : covers) sources << cover.cacheKey();
    if (const Picture* known = pictures_.object(artist); known && known->sources == sources)
        return known->image;

    const QRect local(QPoint(0, 0), circle.size());
    QImage image(circle.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath round;
    round.addEllipse(local);
    painter.setClipPath(round);
    painter.fillRect(local, theme.cardColor);
    RoundCovers::paint(painter, local, covers);
    drawBand(painter, local, artist, QColor(0xFF1C1C1C), Qt::white, font);
    painter.end();
    const qsizetype cost = image.sizeInBytes();
    auto* picture = new Picture{std::move(sources), std::move(image)};
    pictures_.insert(artist, picture, cost);
    return picture->image;
}

QSize RoundCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return grid_->gridSize();
}

void RoundCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    if (!grid_->isPainted(option.rect)) return;
    const RoundCellGrid::Cell& cell = grid_->cells().at(index.row());
    const QRect circle = circleRect(option.rect);
    // The theme's colours, not the view's palette: the style sheet makes the item views'
    // backgrounds transparent, so their palette carries no surface or card colour.
    const ThemeData& theme = ThemeController::current();
    const bool dark = !ThemeDataX::isLight(theme);
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath round;
    round.addEllipse(circle);
    if (cell.kind == RoundCellGrid::Kind::artist) {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QList<QImage> images;
        if (auto ids = grid_->source().albumIdsOfArtist(cell.id)) {
            images = grid_->source().roundCovers(
                *ids, coverDecodeSize(circle.width(), ratio),
                [&](qint64 id) { grid_->notePaintsCover(id, index.row()); });
        }
        // Already round: drawn without a clip.
        painter->drawImage(circle.topLeft(),
                           artistPicture(cell.id, circle, ratio, images, option.font));
        if (hovered) {
            painter->setClipPath(round);
            painter->fillRect(circle, dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30));
        }
        painter->restore();
        return;
    }
    painter->setClipPath(round);

    QFont font = option.font;
    switch (cell.kind) {
        case RoundCellGrid::Kind::artist:
            break;
        case RoundCellGrid::Kind::genre:
        case RoundCellGrid::Kind::playlist: {
            const QColor base = ColorX::scale(getAlphabetColor(cell.id), 0, -0.2);
            QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
            gradient.setColorAt(0, base);
            gradient.setColorAt(1, ColorX::scale(base, -0.3));
            painter->fillRect(circle, gradient);
            drawBand(*painter, circle, cell.id, Qt::transparent, ColorX::contrastColor(base), font);
            break;
        }
        case RoundCellGrid::Kind::newPlaylist: {
            painter->fillRect(circle, ColorX::scale(theme.colorScheme.surface, dark ? 0.1 : -0.1));
            const QRect icon(circle.center() - QPoint(16, 16), QSize(32, 32));
            painter->drawPixmap(icon, Iconz::pixmap(Iconz::plus(), 32, theme.iconColor,
                                                    painter->device()->devicePixelRatioF()));
            break;
        }
        case RoundCellGrid::Kind::likedAudios: {
            painter->fillRect(circle, ColorX::withAlpha(theme.colorScheme.primary, 0.3));
            const QRect icon(circle.center() - QPoint(16, 16), QSize(32, 32));
            painter->drawPixmap(icon, Iconz::pixmap(Iconz::heart(), 32, theme.iconColor,
                                                    painter->device()->devicePixelRatioF()));
            break;
        }
    }
    if (hovered) painter->fillRect(circle, dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30));
    painter->restore();
}
