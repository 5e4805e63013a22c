/*
 * Paints the cells of a RoundCellGrid, looking up each cell's kind and id in the grid by the row
 * of the index. An artist cell copies a finished round picture from the grid's cell source, or a
 * shared empty circle while there is none, and returns early. The other kinds are drawn directly
 * on each paint, clipped to the circle. When asking for a picture the delegate also passes a
 * callback that tells the grid which row paints which album cover.
 */
#include "local_audio/view/round_cell_delegate.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/image_painter.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/local_audio_page_rules.h"
#include "local_audio/view/round_cell_grid.h"
#include "local_audio/view/round_covers.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace {

// A strip across the middle of the circle. For a circle from y 10 and 100 high, QRect puts the
// centre at 59, so a band of 24 starts at 47.
QRect bandRect(const QRect& circle, int height) {
    return {circle.x(), circle.center().y() - height / 2, circle.width(), height};
}

void drawName(QPainter& painter, const QRect& band, const QString& text, const QColor& color,
              const QFont& font) {
    const QFontMetrics metrics(font);
    painter.setPen(color);
    painter.setFont(font);
    // The inset of 8 on each side and the 16 taken off for eliding belong together: a band 160
    // wide leaves 144 for the name, and a longer one ends in an ellipsis.
    painter.drawText(band.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                     metrics.elidedText(text, Qt::ElideRight, band.width() - 16));
}

int bandHeight(const QFont& font) {
    return QFontMetrics(font).height() + 8;
}

}  // namespace

RoundCellDelegate::RoundCellDelegate(RoundCellGrid* grid)
    : QStyledItemDelegate(grid), grid_(grid) {}

// The grid tests clicks against this same rectangle, so what is painted and what reacts stay
// together. With a spacing of 10, a cell of 200 by 200 would give a side of 190, inset by 5.
QRect RoundCellDelegate::circleRect(const QRect& cell) {
    const int side = qMin(cell.width(), cell.height()) - RoundCellGrid::spacing;
    return {cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2, side,
            side};
}

const QImage& RoundCellDelegate::emptyPicture(int pixelSide, qreal pixelRatio,
                                              const RoundCovers::Style& style) const {
    // A cache of one picture, redrawn when size, pixel ratio or style differs. The style holds the
    // theme's card colour, so a theme change that alters it replaces the picture. The returned
    // reference is good only until the next call.
    if (empty_.isNull() || empty_.width() != pixelSide || empty_.devicePixelRatio() != pixelRatio ||
        !(emptyStyle_ == style)) {
        empty_ = RoundCovers::draw(pixelSide, pixelRatio, {}, style);
        emptyStyle_ = style;
    }
    return empty_;
}

QSize RoundCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return grid_->gridSize();
}

void RoundCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // Asked first, so that a cell the grid rules out costs neither a picture lookup nor any
    // drawing.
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
        // Drawn on a worker, already round: the cell copies it and writes the name.
        const qreal ratio = painter->device()->devicePixelRatioF();
        const int pixelSide = coverDecodeSize(circle.width(), ratio);
        const int band = bandHeight(option.font);
        // The picture is made in device pixels, hence the factor: a band of 24 at a ratio of 1.5
        // becomes 36. The name is placed later with the unscaled band, so both must come from the
        // same bandHeight().
        const RoundCovers::Style style{theme.cardColor, int(std::lround(band * ratio)),
                                       QColor(0xFF1C1C1C)};
        std::optional<QImage> picture;
        if (auto ids = grid_->source().albumIdsOfArtist(cell.id)) {
            picture = grid_->source().roundPicture(*ids, pixelSide, ratio, style, [&](qint64 id) {
                grid_->notePaintsCover(id, index.row());
            });
        }
        const QImage& shown = picture ? *picture : emptyPicture(pixelSide, ratio, style);
        // The target size comes from the picture, not from the circle: 300 pixels at a ratio of
        // 1.5 cover 200 units. It is thus not rescaled if coverDecodeSize() returns a somewhat
        // different side.
        ImagePainter::copy(*painter, QRectF(circle.topLeft(), shown.deviceIndependentSize()),
                           shown);
        drawName(*painter, bandRect(circle, band), cell.id, Qt::white, option.font);
        if (hovered) {
            // The picture is round already, so the clip is set only for the hover tint, which
            // would otherwise fill the whole square.
            painter->setClipPath(round);
            painter->fillRect(circle, dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30));
        }
        painter->restore();
        return;
    }
    painter->setClipPath(round);

    QFont font = option.font;
    switch (cell.kind) {
        // Painted and returned above; the case keeps the switch complete over the kinds.
        case RoundCellGrid::Kind::artist:
            break;
        case RoundCellGrid::Kind::genre:
        case RoundCellGrid::Kind::playlist: {
            const QColor base = ColorX::scale(getAlphabetColor(cell.id), 0, -0.2);
            QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
            gradient.setColorAt(0, base);
            gradient.setColorAt(1, ColorX::scale(base, -0.3));
            painter->fillRect(circle, gradient);
            // The contrast is taken against base, the gradient's first colour, not against the
            // darker or lighter end.
            drawName(*painter, bandRect(circle, bandHeight(font)), cell.id,
                     ColorX::contrastColor(base), font);
            break;
        }
        case RoundCellGrid::Kind::newPlaylist: {
            painter->fillRect(circle, ColorX::scale(theme.colorScheme.surface, dark ? 0.1 : -0.1));
            // Half of 32 is 16, which centres the icon. The pixmap is requested with the device's
            // ratio to stay sharp on scaled screens.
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
    // Comes last and still under the round clip, so the tint also covers the name or icon but not
    // the corners.
    if (hovered) painter->fillRect(circle, dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30));
    painter->restore();
}
