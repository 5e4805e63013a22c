/*
 * Lays out and paints title rows without a widget per row. For each row, paint() fetches a
 * LocalAudioTile from the model, lets layout() split the row's rect into parts and draws every
 * part the tile asks for. The list calls the same static layout() to find what was clicked, so a
 * change of geometry here moves the click areas too. The layout is computed left to right and
 * mirrored afterwards for right-to-left rows. Text is measured with two cached theme fonts, and
 * drawing must use the same font that measured a part.
 */
#include "common/view/tiles/local_audio_tile_delegate.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/audio_tile_image.h"
#include "common/view/images/tile_image_loader.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/tiles/audio_tile_list_model.h"
#include "common/view/widget_x.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace {

constexpr int kLeadingSide = 40;
constexpr int kTitleGap = 16;
constexpr int kColumnGap = 20;
constexpr int kDurationWidth = 65;
constexpr int kLikeSide = 36;
constexpr int kOptionsSide = 40;
constexpr int kTrailingGap = 5;

// Fonts and their metrics, made again only when the theme's text style changes: rows are
// laid out on every paint.
struct CachedFont {
    // Empty until the first get(), so the first call fills the font and the metrics.
    std::optional<TextStyle> style;
    QFont font;
    std::optional<QFontMetrics> metrics;
    const QFont& get(const TextStyle& s) {
        if (!style || !(*style == s)) {
            style = s;
            font = s.font();
            metrics.emplace(font);
        }
        return font;
    }
};

CachedFont& titleCache() {
    static CachedFont cache;
    return cache;
}
CachedFont& subtitleCache() {
    static CachedFont cache;
    return cache;
}
const QFont& titleFont() {
    return titleCache().get(ThemeController::current().textTheme.bodyLarge);
}
const QFont& subtitleFont() {
    return subtitleCache().get(ThemeController::current().textTheme.bodyMedium);
}

// Tells the fonts apart by address, so it takes only references returned by titleFont() or
// subtitleFont(), not copies. Getting such a reference has also filled the metrics that are
// dereferenced here.
const QFontMetrics& metricsOf(const QFont& font) {
    return &font == &titleCache().font ? *titleCache().metrics : *subtitleCache().metrics;
}

// The rect of `text` drawn elided from the left of `column`, vertically centred in it.
QRect textRect(const QRect& column, const QString& text, const QFont& font) {
    const QFontMetrics& fm = metricsOf(font);
    // A short text gets a rect as wide as itself, so a click to the right of it misses; a long one
    // is limited to its column and elided when drawn.
    const int w = std::min(column.width(), fm.horizontalAdvance(text));
    return {column.left(), column.center().y() - fm.height() / 2, std::max(0, w), fm.height()};
}

}  // namespace

namespace {

// Reflects each part within p.content, which is the frame and stays as it is. In a content 400
// wide, options at 360 to 399 land at 0 to 39.
LocalAudioTileDelegate::Parts mirrored(LocalAudioTileDelegate::Parts p,
                                       Qt::LayoutDirection direction) {
    if (direction == Qt::LeftToRight) return p;
    for (QRect* r :
         {&p.leading, &p.title, &p.secondLine, &p.album, &p.duration, &p.like, &p.options})
        if (!r->isNull()) *r = QStyle::visualRect(direction, p.content, *r);
    return p;
}

// Declared ahead because layout() below calls it before its definition.
LocalAudioTileDelegate::Parts leftToRightLayout(const QRect& rowRect, const LocalAudioTile& tile);

}  // namespace

LocalAudioTileDelegate::Parts LocalAudioTileDelegate::layout(const QRect& rowRect,
                                                             const LocalAudioTile& tile,
                                                             Qt::LayoutDirection direction) {
    return mirrored(leftToRightLayout(rowRect, tile), direction);
}

namespace {

LocalAudioTileDelegate::Parts leftToRightLayout(const QRect& rowRect, const LocalAudioTile& tile) {
    using Parts = LocalAudioTileDelegate::Parts;
    constexpr int rowSpacing = LocalAudioTileDelegate::rowSpacing;
    Parts p;
    // The free space below the row is cut off first, so parts are centred on the visible row and
    // the hover background leaves the gap bare.
    p.content = rowRect.adjusted(0, 0, 0, -rowSpacing);
    const int cy = p.content.center().y();
    p.leading = QRect(p.content.left(), cy - kLeadingSide / 2, kLeadingSide, kLeadingSide);
    // QRect::right() is left + width - 1, hence the + 1. For a content from 0 to 399, options
    // start at 360, the like button at 319, and the texts get 56 up to 303, which is 247 wide.
    p.options = QRect(p.content.right() - kOptionsSide + 1, cy - kOptionsSide / 2, kOptionsSide,
                      kOptionsSide);
    p.like = QRect(p.options.left() - kTrailingGap - kLikeSide, cy - kLikeSide / 2, kLikeSide,
                   kLikeSide);

    const int left = p.leading.right() + 1 + kTitleGap;
    const int right = p.like.left() - kTitleGap;
    // In a very narrow row the two sides overlap; the width then stays at 0, and empty text rects
    // are neither drawn nor hit.
    const QRect middle(left, p.content.top(), std::max(0, right - left), p.content.height());

    if (tile.audioTileStyle == AudioTileStyle::normal) {
        const QFontMetrics& ft = metricsOf(titleFont());
        const QFontMetrics& fs = metricsOf(subtitleFont());
        // Both lines with 2 pixels between them are centred as one block. With heights of 20 and
        // 16 the total is 38, the title starts at cy - 19 and the second line at cy + 3.
        const int total = ft.height() + 2 + fs.height();
        const int top = cy - total / 2;
        p.title = textRect(QRect(middle.left(), top, middle.width(), ft.height()), tile.titleText(),
                           titleFont());
        p.secondLine =
            textRect(QRect(middle.left(), top + ft.height() + 2, middle.width(), fs.height()),
                     tile.secondLine().text, subtitleFont());
        return p;
    }

    // Compact: title (5 shares, 20 free on its right), artist (3), album (3), duration (65).
    const bool sub = tile.showSubTitleColumn;
    const bool album = tile.showsAlbumColumn();
    // The fixed gaps and the duration come off first and the rest is shared out. With all columns
    // and a middle of 675, fixed is 125 and one share is 50: title 250, artist 150, album 150, and
    // with 125 for gaps and duration the sum is 675 again.
    const int shares = 5 + (sub ? 3 : 0) + (album ? 3 : 0);
    int fixed = kColumnGap;  // right of the title
    if (sub && album) fixed += kColumnGap;
    if (tile.showDuration) fixed += kColumnGap + kDurationWidth;
    // Clamped so that a row narrower than its fixed parts gives empty text columns rather than
    // negative widths.
    const double unit = std::max(0, middle.width() - fixed) / double(shares);
    int x = middle.left();
    // Reads x by reference, so x must be moved past one column before the next is made. The width
    // is cut to whole pixels.
    auto column = [&](double w) {
        QRect r(x, middle.top(), int(w), middle.height());
        return r;
    };
    const QRect titleColumn = column(5 * unit);
    p.title = textRect(titleColumn, tile.titleText(), titleFont());
    x = titleColumn.right() + 1 + kColumnGap;
    if (sub) {
        const QRect c = column(3 * unit);
        p.secondLine = textRect(c, tile.secondLine().text, titleFont());
        // The gap after this column is added only when the album follows; the one before the
        // duration is added further down. These steps must add up to the same gaps as fixed above.
        x = c.right() + 1 + (album ? kColumnGap : 0);
    }
    if (album) {
        const QRect c = column(3 * unit);
        p.album = textRect(c, tile.albumText(), titleFont());
        x = c.right() + 1;
    }
    if (tile.showDuration) {
        x += kColumnGap;
        p.duration = QRect(x, middle.top(), kDurationWidth, middle.height());
    }
    return p;
}

}  // namespace

LocalAudioTileDelegate::LocalAudioTileDelegate(TileImageLoader* images, QObject* parent)
    : QStyledItemDelegate(parent), images_(images) {}

QSize LocalAudioTileDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex&) const {
    // Gives 69 for normal rows and 53 for compact ones. SliverLocalAudioTileList::viewportSizeHint
    // uses the same sum, so both must change together.
    const int h = style_ == AudioTileStyle::normal ? normalRowHeight : compactRowHeight;
    return {option.rect.width(), h + rowSpacing};
}

void LocalAudioTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const LocalAudioTile tile = index.data(AudioTileListModel::TileRole).value<LocalAudioTile>();
    const Qt::LayoutDirection direction = option.direction;
    const Parts parts = layout(option.rect, tile, direction);
    const ThemeData& theme = ThemeController::current();
    const ColorScheme& s = theme.colorScheme;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QColor accent = ThemeDataX::contrastyPrimary(theme);
    const QColor textColor = tile.selected && tile.isPlayerPlaying ? accent : s.onSurface;
    // The second line of a current row follows the title: accent while playing, onSurface while
    // paused.
    const QColor secondColor = tile.selected ? textColor : s.onSurfaceVariant;
    const QColor iconColor = tile.accented() ? accent : theme.iconColor;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Drawn before the placeholder check, so a row still waiting for its audio reacts to the
    // pointer as well.
    if (tile.hovered) {
        QPainterPath bg;
        bg.addRoundedRect(parts.content, 8, 8);
        painter->fillPath(bg, ColorX::withAlpha(s.onSurface, 0.08));
    }

    if (tile.placeholder) {
        // Until the row's page arrives: a faint bar where the title goes.
        const QRect title = parts.title.isEmpty() ? parts.content : parts.title;
        QRectF bar(title.left(), title.center().y() - 5, std::min(title.width(), 180), 10);
        QPainterPath shape;
        shape.addRoundedRect(bar, 5, 5);
        painter->fillPath(shape, ColorX::withAlpha(s.onSurface, 0.06));
        // The early return has to balance the save() above. A placeholder gets no buttons, and the
        // list ignores clicks on it.
        painter->restore();
        return;
    }

    // A row whose file is gone is dimmed up to its buttons, which keep working.
    if (tile.fileMissing) painter->setOpacity(0.5);

    // Leading.
    switch (tile.leading()) {
        case LocalAudioTile::Leading::playButton:
        case LocalAudioTile::Leading::pauseButton: {
            const IconData glyph = tile.leading() == LocalAudioTile::Leading::pauseButton
                                       ? Iconz::pause()
                                       : Iconz::playFilled();
            // The icon is 20 wide but sits in the middle of the 40 wide leading part, all of which
            // takes the click.
            QRect r(0, 0, 20, 20);
            r.moveCenter(parts.leading.center());
            painter->drawPixmap(r, icons_.pixmap(glyph, 20, iconColor, dpr));
            break;
        }
        case LocalAudioTile::Leading::typeIcon: {
            const IconData glyph =
                tile.audio.audioType() == AudioType::radio ? Iconz::radio() : Iconz::musicNote();
            QRect r(0, 0, 20, 20);
            r.moveCenter(parts.leading.center());
            painter->drawPixmap(r, icons_.pixmap(glyph, 20, iconColor, dpr));
            break;
        }
        case LocalAudioTile::Leading::trackNumber: {
            painter->setFont(theme.textTheme.labelLarge.font());
            painter->setPen(iconColor);
            // The metrics are asked for after setFont(), so they measure the number in the font it
            // is drawn with.
            const QString text = painter->fontMetrics().elidedText(
                tile.trackNumberText(), Qt::ElideRight, parts.leading.width());
            painter->drawText(parts.leading, Qt::AlignCenter, text);
            break;
        }
        case LocalAudioTile::Leading::image: {
            const double side = tile.imageSize();
            QRectF r(0, 0, side, side);
            r.moveCenter(QRectF(parts.leading).center());
            // A picture that is ready later still appears, because the list repaints its viewport
            // on the loader's imageReady signal.
            AudioTileImage::paint(*painter, r, tile.audio,
                                  images_->imageFor(tile.audio, AudioTileImage::pixelSideFor(side)),
                                  theme, dpr);
            break;
        }
    }

    // Texts.
    auto drawText = [&](const QRect& r, const QString& text, const QFont& font,
                        const QColor& color) {
        if (r.isEmpty()) return;
        painter->setFont(font);
        painter->setPen(color);
        // The rect is just as wide as the measured text, so it gets one more pixel on its trailing
        // side to give the elision some slack. In right-to-left rows that side is the left.
        const QRect column =
            direction == Qt::RightToLeft ? r.adjusted(-1, 0, 0, 0) : r.adjusted(0, 0, 1, 0);
        painter->drawText(column, WidgetX::leadingTextFlags(text, direction) | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, column.width()));
    };
    drawText(parts.title, tile.titleText(), titleFont(), textColor);
    if (tile.audioTileStyle == AudioTileStyle::normal) {
        drawText(parts.secondLine, tile.secondLine().text, subtitleFont(), secondColor);
    } else {
        // Compact rows measure these columns with the title font, so they are drawn with it too. A
        // column that the layout left out has an empty rect and is skipped.
        drawText(parts.secondLine, tile.secondLine().text, titleFont(), secondColor);
        drawText(parts.album, tile.albumText(), titleFont(), secondColor);
        // The duration keeps its full 65 wide column instead of a rect fitted to the text, so it
        // needs no extra pixel.
        if (!parts.duration.isEmpty()) {
            painter->setFont(titleFont());
            painter->setPen(secondColor);
            painter->drawText(
                parts.duration,
                WidgetX::leadingTextFlags(tile.durationText(), direction) | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(tile.durationText(), Qt::ElideRight,
                                                  parts.duration.width()));
        }
    }

    // Ends the dimming of a missing file before the buttons are drawn.
    painter->setOpacity(1.0);

    // Trailing: the like button keeps its place when hidden; other audios an empty box.
    if (tile.hasLikeButton()) {
        const bool liked = tile.liked;
        // Only the drawing depends on this; the list accepts a click on the like part of a local
        // title either way.
        if (tile.trailingOpaque()) {
            QRect r(0, 0, 20, 20);
            r.moveCenter(parts.like.center());
            painter->drawPixmap(r, icons_.pixmap(liked ? Iconz::heartFilled() : Iconz::heart(), 20,
                                                 iconColor, dpr));
        }
    }
    QRect more(0, 0, 20, 20);
    more.moveCenter(parts.options.center());
    painter->drawPixmap(more, icons_.pixmap(Iconz::viewMore(), 20, theme.iconColor, dpr));
    painter->restore();
}
