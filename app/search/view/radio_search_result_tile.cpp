/*
 * Paints a station row: picture, title over a line of tags, extra columns on wide rows, and a
 * star. The static functions compute the texts and rectangles, so the same geometry can serve
 * painting and finding what lies under the mouse. The number of extra columns must be known first,
 * because the title, the tag line and the tag areas depend on it. Positions are worked out left to
 * right and then mirrored for right-to-left layouts.
 */
#include "search/view/radio_search_result_tile.h"

#include "common/util/color/color_scheme.h"
#include "common/view/build_context_x.h"
#include "common/view/buttons/starred_stations_source.h"
#include "common/view/icons/iconz.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "radio/view/radio_page_tag_bar.h"
#include "search/view/radio_search_result_model.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The leading part is the picture with 15 on either side. Both parts are taken off the row before
// the texts share the rest.
constexpr int kRadioTileLeading = 15 + RadioSearchResultTile::imageSize + 15;
constexpr int kRadioTileTrailing = 50;
constexpr int kRadioTileSpacing = 20;
const QString kRadioTileTagSeparator = QStringLiteral(" · ");
}  // namespace

// The limits are exclusive and build on each other: a width of 900 gives bit rate and codec, 1200
// adds clicks, and 1201 adds languages. A missing value still yields an entry, so the number of
// columns depends on the width alone.
QStringList RadioSearchResultTile::extraColumns(const Audio& s, int width,
                                                const AppLocalizations& l10n) {
    QStringList columns;
    if (width > 500) {
        const qint64 rate = s.bitRate().value_or(0);
        columns << (rate < 1 ? l10n.unknown() : QString::number(rate) + u" kbps"_s);
    }
    if (width > 800) {
        const QString codec = s.codec().value_or(QString());
        columns << (codec.isEmpty() ? l10n.unknown() : codec);
    }
    if (width > 1100) {
        const qint64 clicks = s.clicks().value_or(0);
        columns << (clicks < 1 ? l10n.unknown() : l10n.clickCount(clicks));
    }
    if (width > 1200) {
        const QString languages = s.language().value_or(QString());
        if (languages.trimmed().isEmpty()) {
            columns << l10n.unknown();
        } else {
            // Puts a space after each comma, so "german,english" becomes "german, english" and can
            // wrap.
            columns << languages.split(u',').join(u", "_s);
        }
    }
    return columns;
}

// Takes the first tags up to the limit; a station without tags gives an empty list.
QStringList RadioSearchResultTile::tags(const Audio& s) {
    return s.tags().value_or(QStringList()).mid(0, tagLimit);
}

QString RadioSearchResultTile::tagLine(const Audio& s, const AppLocalizations& l10n) {
    const QStringList whole = tags(s);
    if (whole.isEmpty()) return l10n.station();
    QStringList shown;
    for (const QString& tag : whole) shown << RadioPageTagBar::shortTag(tag);
    return shown.join(kRadioTileTagSeparator);
}

QRect RadioSearchResultTile::titleRect(const QRect& row, int extraColumnCount,
                                       Qt::LayoutDirection direction) {
    // What remains is divided into three shares for the title and one for each extra column. With
    // two columns and 500 free, the title gets 300 and each column 100.
    const int free =
        row.width() - kRadioTileLeading - kRadioTileTrailing - kRadioTileSpacing * extraColumnCount;
    const int shares = 3 + extraColumnCount;
    // A row narrower than its fixed parts would give a negative width, so it is held at 0.
    const int titleWidth = std::max(0, free * 3 / shares);
    return QStyle::visualRect(
        direction, row, QRect(row.left() + kRadioTileLeading, row.top() + 10, titleWidth, 20));
}

QRect RadioSearchResultTile::tagLineRect(const QRect& row, int extraColumnCount,
                                         Qt::LayoutDirection direction) {
    // The title's rectangle is already mirrored, so the tag line takes its left edge as it is. The
    // title ends at pixel 29 of the row and the tags start at 31.
    const QRect title = titleRect(row, extraColumnCount, direction);
    return QRect(title.left(), title.bottom() + 2, title.width(), 18);
}

// Entry i belongs to tag i, but the list may be shorter than tags(), since tags starting beyond
// the line are dropped. The font must be the one used for drawing, or the areas won't fit the
// texts.
QList<QRect> RadioSearchResultTile::tagRects(const Audio& s, const QRect& line, const QFont& font,
                                             Qt::LayoutDirection direction) {
    // Rounded up: a text given its width rounded down loses its last letters to the ellipsis.
    const QFontMetricsF metrics(font);
    const auto advance = [&metrics](const QString& text) {
        return int(std::ceil(metrics.horizontalAdvance(text)));
    };
    QList<QRect> rects;
    const int separator = advance(kRadioTileTagSeparator);
    int x = line.left();
    for (const QString& tag : tags(s)) {
        if (x > line.right()) break;
        // The last tag is cut to the space left: on a line from 0 to 99, a tag of 35 starting at
        // 80 gets 99 + 1 - 80 = 20.
        const int width = std::min(advance(RadioPageTagBar::shortTag(tag)), line.right() + 1 - x);
        rects << QStyle::visualRect(direction, line, QRect(x, line.top(), width, line.height()));
        x += width + separator;
    }
    return rects;
}

// A square of 40 within the trailing 50: in a row from 0 to 399 it covers 354 to 393 before
// mirroring.
QRect RadioSearchResultTile::starRect(const QRect& row, Qt::LayoutDirection direction) {
    return QStyle::visualRect(
        direction, row,
        QRect(row.right() - kRadioTileTrailing + 5, row.top() + (rowHeight - 40) / 2, 40, 40));
}

// The gap is part of the item's height, but paint fills rowHeight alone, which leaves the space
// between rows.
QSize RadioSearchResultTile::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex&) const {
    return QSize(option.rect.width(), rowHeight + gap);
}

void RadioSearchResultTile::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const auto* model = qobject_cast<const RadioSearchResultModel*>(index.model());
    if (!model) return;
    const AppLocalizations& l10n = AppLocalizations::of();
    const ColorScheme& colors = BuildContextX::colorScheme();
    const Audio& s = model->station(index.row());
    const bool current = model->isCurrent(index.row());
    const QRect row(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (current || (option.state & QStyle::State_MouseOver)) {
        QColor fill = colors.primary;
        // The current station's stronger tint wins when the row is also hovered.
        fill.setAlphaF(current ? 0.15 : 0.06);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(row, 8, 8);
    }
    const Qt::LayoutDirection direction = option.direction;
    const QRectF image = QStyle::visualRect(
        direction, row,
        QRect(row.left() + 15, row.top() + (rowHeight - imageSize) / 2, imageSize, imageSize));
    painter->setPen(Qt::NoPen);
    painter->setBrush(colors.surfaceVariant);
    painter->drawRoundedRect(image, imageSize / 6.0, imageSize / 6.0);
    Iconz::icon(Iconz::radio(), colors.onSurfaceVariant, 20)
        .paint(painter, image.toAlignedRect().adjusted(10, 10, -10, -10));

    const QStringList columns = extraColumns(s, row.width(), l10n);
    const QRect title = titleRect(row, int(columns.size()), direction);
    const QColor text = current ? colors.primary : colors.onSurface;
    painter->setPen(text);
    QFont font = option.font;
    painter->setFont(font);
    // The title is dereferenced only after the test has shown that it holds text.
    const QString name = s.title().value_or(QString()).isEmpty() ? l10n.unknown() : *s.title();
    painter->drawText(title, WidgetX::leadingTextFlags(name, direction) | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, title.width()));
    QColor faint = colors.onSurface;
    faint.setAlphaF(0.7);
    painter->setPen(faint);
    const QRect line = tagLineRect(row, int(columns.size()), direction);
    const QList<QRect> tagAreas = tagRects(s, line, painter->font(), direction);
    // No areas means there is no tag to show, and the line falls back to the general word for a
    // station.
    if (tagAreas.isEmpty()) {
        painter->drawText(
            line, WidgetX::leadingTextFlags(l10n.station(), direction) | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(l10n.station(), Qt::ElideRight, line.width()));
    }
    const QStringList shownTags = tags(s);
    // The point (-1, -1) stands for no mouse position.
    const QPoint mouse = hoverAt_.value_or(QPoint(-1, -1));
    for (int i = 0; i < tagAreas.size(); ++i) {
        const QRect& area = tagAreas.at(i);
        // The tag under the mouse is lit as the tag bar's texts are.
        if (area.contains(mouse)) {
            QColor lit = colors.primary;
            lit.setAlphaF(0.3);
            painter->setPen(Qt::NoPen);
            painter->setBrush(lit);
            painter->drawRoundedRect(area.adjusted(-2, 0, 2, 0), 4, 4);
            // The highlight switched the pen off, so it must be set again before the text is
            // drawn.
            painter->setPen(faint);
        }
        const QString text = RadioPageTagBar::shortTag(shownTags.at(i));
        painter->drawText(area, WidgetX::leadingTextFlags(text, direction) | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        if (i + 1 < tagAreas.size()) {
            const QRect& next = tagAreas.at(i + 1);
            // The separator goes between two neighbouring areas. With one ending at 119 and the
            // next starting at 130, the gap starts at 120 and is 10 wide. From right to left the
            // next tag lies on the left, so the edges swap roles.
            const QRect gap = direction == Qt::RightToLeft
                                  ? QRect(next.right() + 1, line.top(),
                                          area.left() - next.right() - 1, line.height())
                                  : QRect(area.right() + 1, line.top(),
                                          next.left() - area.right() - 1, line.height());
            painter->drawText(gap, Qt::AlignHCenter | Qt::AlignVCenter, kRadioTileTagSeparator);
        }
    }

    if (!columns.isEmpty()) {
        // The columns are walked from the unmirrored title and each cell is mirrored on its own.
        // Starting from the mirrored title would place them on the wrong side.
        const QRect leftToRightTitle = titleRect(row, int(columns.size()));
        // A third of the title is one share, matching the division in titleRect.
        const int columnWidth = title.width() / 3;
        int x = leftToRightTitle.right() + kRadioTileSpacing;
        for (const QString& column : columns) {
            const QRect cell = QStyle::visualRect(
                direction, row, QRect(x, row.top() + 5, columnWidth, rowHeight - 10));
            painter->drawText(
                cell,
                WidgetX::leadingTextFlags(column, direction) | Qt::AlignVCenter | Qt::TextWordWrap,
                column);
            x += columnWidth + kRadioTileSpacing;
        }
    }

    auto starred = StarredStationsSource::find(services_);
    // Without a source of starred stations, or without a uuid, the star is drawn empty.
    const bool isStarred = starred && s.uuid() && starred->starredUuids().contains(*s.uuid());
    // The fill of the star tells whether the station is starred, while its colour tells whether it
    // is playing: a current but paused station keeps the normal colour.
    const QColor starColor = current && model->isPlaying() ? colors.primary : colors.onSurface;
    Iconz::icon(isStarred ? Iconz::starFilled() : Iconz::star(), starColor, 20)
        .paint(painter, starRect(row, direction).adjusted(10, 10, -10, -10));
    painter->restore();
}
