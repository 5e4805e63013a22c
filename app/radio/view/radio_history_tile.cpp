/*
 * Measures, paints and hit-tests one heard title as a tile, and carries out what a tap or a menu
 * entry asks for. Nothing is kept between calls: the caller passes the tile's rectangle and its
 * Content each time, and fonts and colours come from the current theme. The title's rectangle is
 * worked out first and the station line hangs below it; painting and hit-testing share these
 * rectangles, so a tap lands on what was drawn. Positions are computed left to right and mirrored
 * as the last step. A choice in the menu runs through choose to the matching action, and work that
 * outlives its call holds the context widget weakly.
 */
#include "radio/view/radio_history_tile.h"

#include "common/data/audio_type.h"
#include "common/data/search_type.h"
#include "common/navigation/search_port.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/copy_clipboard_content.h"
#include "common/view/icons/iconz.h"
#include "common/view/stream_provider/stream_provider_row.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "player/manager/blocked_icy_titles_manager.h"
#include "player/manager/mpv_metadata_history_manager.h"
#include "player/view/mpv_metadata_dialog.h"
#include "radio/manager/online_art_manager.h"
#include "radio/view/radio_history_tile_image.h"
#include "radio/view/radio_navigation.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTextLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

const QString kHistoryTileTag = u"RadioHistoryTile"_s;
constexpr int kHistoryTileGap = 16;
constexpr int kHistoryTileMenuWidth = 40;
constexpr int kHistoryTileVerticalPadding = 8;
constexpr int kHistoryTileMinHeight = 56;

// The title broken into lines of `width`, at most `maxLines`, the last elided.
QStringList historyTileLines(const QString& text, const QFont& font, int width, int maxLines) {
    QStringList lines;
    // Without room there is nothing to break against, so the text comes back whole as one line.
    if (width <= 0) return {text};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetrics metrics(font);
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The last allowed line takes all the text that is left, not just what fits, so the
        // ellipsis shows that something was cut. With maxLines 10 this happens once nine lines are
        // stored. simplified() turns line breaks in that rest into spaces, which keeps it on one
        // line.
        if (lines.size() == maxLines - 1) {
            lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight,
                                        width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Callers multiply the number of lines by the line height, so there must be at least one even
    // for an empty title.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

// Left edge of the text column before mirroring. A regular tile starting at 0 gives 20 + 40 + 16 =
// 76, past the picture and its gap; a simple one leaves room for the "> " mark whether or not it
// is selected, so the title does not shift when it starts to play.
int historyTileTextLeft(const QRect& tile, const RadioHistoryTile::Content& content) {
    int left = tile.left() + RadioHistoryTile::horizontalPadding;
    if (content.variant == RadioHistoryTile::Variant::regular)
        left += RadioHistoryTileImage::side + kHistoryTileGap;
    else
        left += QFontMetrics(RadioHistoryTile::titleFont()).horizontalAdvance(u"> "_s);
    return left;
}

// Last pixel of the text column, as QRect::right() is inclusive. A regular tile 400 wide ends at
// 399, so the column ends at 399 - 20 - 40 - 16 = 323.
int historyTileTextRight(const QRect& tile, const RadioHistoryTile::Content& content) {
    int right = tile.right() - RadioHistoryTile::horizontalPadding;
    if (content.variant == RadioHistoryTile::Variant::regular)
        right -= kHistoryTileMenuWidth + kHistoryTileGap;
    else
        right -= QFontMetrics(RadioHistoryTile::titleFont()).horizontalAdvance(u" <"_s);
    return right;
}

int historyTileTextWidth(int tileWidth, const RadioHistoryTile::Content& content) {
    // Only the left and right edges are read from this rectangle, so its height of 100 has no
    // effect. For a regular tile 400 wide the column runs from 76 to 323, and the + 1 for
    // inclusive edges makes that 248.
    const QRect tile(0, 0, tileWidth, 100);
    return qMax(1, historyTileTextRight(tile, content) - historyTileTextLeft(tile, content) + 1);
}

// The parts are laid out left to right, then mirrored for a right-to-left tile.
QRect historyTileVisual(const QRect& tile, const RadioHistoryTile::Content& content,
                        const QRect& rect) {
    // Mirrors inside the tile: in a tile from 0 to 399, a picture at 20 to 59 moves to 340 to 379
    // when the direction is right to left. Pass only rectangles that are not mirrored yet, since a
    // second pass would put them back.
    return rect.isNull() ? rect : QStyle::visualRect(content.direction, tile, rect);
}

// The title's rectangle before mirroring; subTitleRect builds on it and needs it in that form.
QRect historyTileTitleRect(const QRect& tile, const RadioHistoryTile::Content& content) {
    const int left = historyTileTextLeft(tile, content);
    const int width = historyTileTextRight(tile, content) - left + 1;
    const QStringList lines = historyTileLines(content.title, RadioHistoryTile::titleFont(), width,
                                               RadioHistoryTile::maxTitleLines);
    const int titleHeight =
        lines.size() * QFontMetrics(RadioHistoryTile::titleFont()).lineSpacing();
    const int subHeight = QFontMetrics(RadioHistoryTile::subTitleFont()).lineSpacing();
    const int top = tile.center().y() - (titleHeight + subHeight) / 2 + 1;
    return {left, top, width, titleHeight};
}

}  // namespace

// A missing name and an empty one both fall back to the localized word, so the second line of a
// tile always has a text to measure and draw.
QString RadioHistoryTile::subTitleText(const Content& content) {
    if (content.stationName && !content.stationName->isEmpty()) return *content.stationName;
    return AppLocalizations::of().station();
}

QString RadioHistoryTile::titleText(const Content& content) {
    return content.title;
}

QFont RadioHistoryTile::titleFont() {
    return ThemeController::current().textTheme.bodyLarge.font();
}

QFont RadioHistoryTile::subTitleFont() {
    return ThemeController::current().textTheme.bodyMedium.font();
}

// The height depends on the width, because a narrower tile breaks the title into more lines; a
// list has to ask again after a resize.
int RadioHistoryTile::heightFor(const Content& content, int width) {
    const QStringList lines = historyTileLines(content.title, titleFont(),
                                               historyTileTextWidth(width, content), maxTitleLines);
    const int text = lines.size() * QFontMetrics(titleFont()).lineSpacing() +
                     QFontMetrics(subTitleFont()).lineSpacing();
    // Two title lines of 24 and a station line of 20 make 68, plus 16 of padding 84. One title
    // line of 19 with a station line of 16 makes only 51, so the minimum of 56 applies.
    return qMax(kHistoryTileMinHeight, text + 2 * kHistoryTileVerticalPadding);
}

// The empty rectangle of a simple tile contains no point, so partAt can test it without looking at
// the variant.
QRect RadioHistoryTile::imageRect(const QRect& tile, const Content& content) {
    if (content.variant != Variant::regular) return {};
    const int side = RadioHistoryTileImage::side;
    return historyTileVisual(
        tile, content,
        {tile.left() + horizontalPadding, tile.center().y() - side / 2 + 1, side, side});
}

QRect RadioHistoryTile::titleRect(const QRect& tile, const Content& content) {
    return historyTileVisual(tile, content, historyTileTitleRect(tile, content));
}

QRect RadioHistoryTile::subTitleRect(const QRect& tile, const Content& content) {
    const QRect title = historyTileTitleRect(tile, content);
    // Only as wide as the name itself, up to the title's width: a name of 60 pixels in a column of
    // 248 takes taps on those 60, and a tap further along the line hits nothing.
    const int width = QFontMetrics(subTitleFont()).horizontalAdvance(subTitleText(content));
    return historyTileVisual(tile, content,
                             {title.left(), title.bottom() + 1, qMin(width, title.width()),
                              QFontMetrics(subTitleFont()).lineSpacing()});
}

// A square at the trailing edge, centred in height. For a tile 400 wide it covers 340 to 379,
// which leaves the 20 pixels of padding; the + 1 is due to right() being inclusive.
QRect RadioHistoryTile::menuRect(const QRect& tile, const Content& content) {
    if (content.variant != Variant::regular) return {};
    return historyTileVisual(tile, content,
                             {tile.right() - horizontalPadding - kHistoryTileMenuWidth + 1,
                              tile.center().y() - kHistoryTileMenuWidth / 2 + 1,
                              kHistoryTileMenuWidth, kHistoryTileMenuWidth});
}

// The point must be in the same coordinates as the tile. The title's rectangle spans the whole
// text column, so a tap beside a short title still counts as the title, while the padding and the
// gaps give none.
RadioHistoryTile::Part RadioHistoryTile::partAt(const QRect& tile, const Content& content,
                                                const QPoint& point) {
    if (menuRect(tile, content).contains(point)) return Part::menu;
    if (imageRect(tile, content).contains(point)) return Part::image;
    if (subTitleRect(tile, content).contains(point)) return Part::subTitle;
    if (titleRect(tile, content).contains(point)) return Part::title;
    return Part::none;
}

void RadioHistoryTile::paint(QPainter& painter, const QRect& tile, const Content& content,
                             bool hovered, const RadioHistoryTileImage* image,
                             TileImageLoader* images, qreal dpr) {
    const ThemeData& theme = ThemeController::current();
    const ColorScheme& colors = theme.colorScheme;
    painter.save();
    if (hovered) painter.fillRect(tile, ColorX::withAlpha(colors.onSurface, 0.05));
    QColor text = colors.onSurface;
    if (content.selected)
        text = content.variant == Variant::regular ? ThemeDataX::contrastyPrimary(theme)
                                                   : colors.onSurface;
    // The picture needs both the image object and the loader; if either is null its place stays
    // blank and the text does not move.
    if (image && images) image->paint(painter, imageRect(tile, content), *images, dpr);

    const QRect title = titleRect(tile, content);
    QFont titleFont = RadioHistoryTile::titleFont();
    if (content.selected && content.variant == Variant::simple) titleFont.setWeight(QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(text);
    const QStringList lines =
        historyTileLines(content.title, titleFont, title.width(), maxTitleLines);
    const int lineHeight = QFontMetrics(titleFont).lineSpacing();
    // Lines are placed one by one at fixed steps from the title's top, each in a rectangle as wide
    // as the column, so that every line can get alignment flags for its own text.
    for (int i = 0; i < lines.size(); ++i) {
        const QRect line(title.left(), title.top() + i * lineHeight, title.width(), lineHeight);
        painter.drawText(line,
                         WidgetX::leadingTextFlags(lines.at(i), content.direction) |
                             Qt::AlignVCenter | Qt::TextSingleLine,
                         lines.at(i));
    }
    if (content.variant == Variant::simple && content.selected) {
        // The marks point at the title from both sides, whichever way the tile runs.
        const QFontMetrics metrics(titleFont);
        const bool rtl = content.direction == Qt::RightToLeft;
        const QRect before(tile.left() + horizontalPadding, title.top(),
                           metrics.horizontalAdvance(u"> "_s), lineHeight);
        const QRect after(title.right() + 1, title.top(), metrics.horizontalAdvance(u" <"_s),
                          lineHeight);
        // Right to left, the two places swap by mirroring while the characters stay, so ">" is on
        // the left either way. AlignAbsolute keeps Qt from turning left into right for such a
        // layout.
        painter.drawText(rtl ? QStyle::visualRect(Qt::RightToLeft, tile, after) : before,
                         Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, u">"_s);
        painter.drawText(rtl ? QStyle::visualRect(Qt::RightToLeft, tile, before) : after,
                         Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, u"<"_s);
    }

    // Built from the title's rectangle, which is already mirrored here, so it must not be mirrored
    // again. It takes the full column width, and a longer name is elided to it.
    const QRect sub(title.left(), title.bottom() + 1, title.width(),
                    QFontMetrics(subTitleFont()).lineSpacing());
    const QString subText = subTitleText(content);
    painter.setFont(subTitleFont());
    QColor subColor = text;
    if (!content.selected) subColor = colors.onSurfaceVariant;
    painter.setPen(subColor);
    painter.drawText(sub,
                     WidgetX::leadingTextFlags(subText, content.direction) | Qt::AlignVCenter |
                         Qt::TextSingleLine,
                     QFontMetrics(subTitleFont()).elidedText(subText, Qt::ElideRight, sub.width()));

    if (content.variant == Variant::regular) {
        const QRect menu = menuRect(tile, content);
        // The icon is 20 wide in a square of 40. For a square from 340 to 379 the centre rounds
        // down to 359, so the icon starts at 350 and has 10 pixels on both sides.
        const QRect icon(menu.center().x() - 9, menu.center().y() - 9, 20, 20);
        painter.drawPixmap(icon, Iconz::pixmap(Iconz::viewMore(), 20, theme.iconColor, dpr));
    }
    painter.restore();
}

// The toast needs a widget to appear over; without one the call ends before the content is
// created.
void RadioHistoryTile::copyTitle(const QString& title, QWidget* context) {
    if (!context) return;
    BuildContextX::toast(context, new CopyClipboardContent(title));
}

// Starts two detached tasks and returns at once: one sets the search to radio names with this name
// as the query, the other looks the station up and opens it. The second does not wait for the
// first. Without a search port neither starts.
void RadioHistoryTile::openStationNamed(StateScope& scope, const QString& stationName,
                                        QWidget* context) {
    auto port = SearchPort::find(scope.services());
    if (!port) return;
    detachLogged(port->apply({.audioType = AudioType::radio,
                              .searchType = SearchType::radioName,
                              .query = std::optional<QString>(stationName),
                              .run = SearchChange::Run::none}),
                 u"RadioHistoryTile"_s);
    QPointer<QWidget> guard(context);
    // The coroutine gets its values as parameters because those are copied into its frame;
    // captures would be gone with the temporary lambda at the first suspension. The shared pointer
    // keeps the port alive during the lookup. The scope is a plain pointer and has to outlive it.
    detachLogged(
        [](StateScope* scope, std::shared_ptr<SearchPort> port, QString name,
           QPointer<QWidget> guard) -> QCoro::Task<void> {
            auto searching = port->radioNameSearch(name);
            const std::optional<QList<Audio>> found = co_await std::move(searching);
            // The widget may be destroyed while the lookup runs, and then no page should open. A
            // null context ends here too.
            if (!guard) co_return;
            // Only the first match counts: a lookup without a result, an empty list or a first
            // station without a uuid opens nothing.
            if (!found || found->isEmpty() || !found->first().uuid()) co_return;
            RadioNavigation::openStation(*scope, *found->first().uuid());
        }(&scope, port, stationName, guard),
        kHistoryTileTag);
}

void RadioHistoryTile::showMetadata(StateScope& scope, const QString& title, QWidget* context) {
    if (!context) return;
    const std::optional<MpvMetaData> metadata =
        scope.read(mpvMetadataHistoryManagerProvider).getMetadata(title);
    // A title without stored metadata has nothing to show, so no dialog opens.
    if (!metadata) return;
    std::optional<QString> art;
    // The art looked up so far, without starting a lookup of its own.
    Watch<OnlineArtManager> lookup =
        scope.watch(onlineArtManagerProvider(std::optional<QString>(title)));
    // The dialog does not wait for the art: if the lookup holds no value at this moment, it opens
    // with none.
    if (const auto* value = lookup.state().valueOrNull()) art = *value;
    MpvMetadataDialog::show(scope, art, *metadata, context);
}

void RadioHistoryTile::ignoreTitle(StateScope& scope, const QString& title) {
    detachLogged(scope.read(blockedIcyTitlesManagerProvider).add(title), kHistoryTileTag);
}

void RadioHistoryTile::choose(StateScope& scope, RadioHistoryTileOption option,
                              const QString& title, QWidget* context) {
    switch (option) {
        // Nothing to do here: the row of provider buttons in the menu handles its own presses and
        // closes the menu itself.
        case RadioHistoryTileOption::streamprovider:
            break;
        case RadioHistoryTileOption::showMetadata:
            showMetadata(scope, title, context);
            break;
        case RadioHistoryTileOption::ignoreTitle:
            ignoreTitle(scope, title);
            break;
    }
}

// Builds the menu, pops it up under the anchor and returns without waiting for a choice. The menu
// deletes itself on closing, so a caller that keeps the pointer should hold it in a QPointer.
QWidget* RadioHistoryTile::openMenu(StateScope& scope, const QString& title,
                                    const QRect& globalAnchor, QWidget* context) {
    const auto& l10n = AppLocalizations::of();
    const ColorScheme& colors = ThemeController::current().colorScheme;
    auto* menu = new QMenu(context);
    menu->setObjectName(u"radioHistoryTileMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(u"QMenu::item { min-height: %1px; }"_s.arg(menuEntryHeight));
    // Both the menu and the context can go before a callback runs, so the callbacks hold them
    // weakly.
    QPointer<QMenu> guard(menu);
    QPointer<QWidget> guardContext(context);

    auto* holder = new QWidget(menu);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(13, 0, 13, 0);
    auto* row = new StreamProviderRow(
        title, {},
        [guard] {
            if (guard) guard->close();
        },
        colors.onSurface, Qt::AlignJustify, holder);
    layout->addWidget(row);
    holder->setMinimumHeight(menuEntryHeight);
    // A widget action lets the menu hold a row of buttons in place of a text entry, and it takes
    // ownership of the holder. The holder sets its minimum height itself, as the style rule above
    // is for ordinary items.
    auto* providers = new QWidgetAction(menu);
    providers->setDefaultWidget(holder);
    providers->setData(int(RadioHistoryTileOption::streamprovider));
    menu->addAction(providers);

    const auto add = [&](RadioHistoryTileOption option, const IconData& icon, const QString& text) {
        auto* action = new QAction(Iconz::icon(icon), text, menu);
        action->setData(int(option));
        menu->addAction(action);
        QObject::connect(action, &QAction::triggered, menu,
                         [scope = &scope, menu, option, title, guardContext] {
                             // close() only schedules the deletion, so the captured values are
                             // still valid for the call after it. If the context is gone, choose
                             // gets null: the metadata dialog is skipped, while ignoring the title
                             // still works.
                             menu->close();
                             choose(*scope, option, title, guardContext);
                         });
    };
    add(RadioHistoryTileOption::showMetadata, Iconz::info(), l10n.metadata());
    add(RadioHistoryTileOption::ignoreTitle, Iconz::remove(),
        l10n.ignoreThisTitleInHearingHistory());
    if (context) WidgetX::keepPopupInWindow(menu, context, [globalAnchor] { return globalAnchor; });
    menu->popup(globalAnchor.bottomLeft());
    return menu;
}
