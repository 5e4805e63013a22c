/*
 * Builds the side panel's entries from the pages the features registered and from the ids of the
 * user's lists. Two helpers do the work: one turns a fixed page record into an entry, the other an
 * id with its group's view factories, filling in a fallback where a factory is absent. The entries
 * hold closures rather than widgets, so each call of title, page or icon builds a new widget. The
 * panel and the page view both use the same list, which keeps their order and ids in agreement.
 */
#include "app/master_item.h"

#include "app/placeholder_page.h"
#include "common/data/audio_type.h"
#include "common/navigation/shell_pages.h"
#include "common/view/controls/elided_label.h"
#include "common/view/icons/iconz.h"
#include "common/view/icons/side_panel_icon.h"
#include "common/view/images/side_bar_fall_back_image.h"
#include "common/view/theme/color_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

using Text = QString (AppLocalizations::*)() const;

// The group is left at its default, permanent. The record's factories are copied into the
// closures, so the entry does not refer back to the record.
MasterItem fixed(const SidePanelPage& record) {
    MasterItem item;
    item.pageId = record.id;
    item.placement = record.placement;
    item.title = [title = record.title] { return masterTileText(title ? title() : QString()); };
    // Left empty when the record has none, because callers test the function itself to see whether
    // there is a subtitle.
    if (record.subtitle)
        item.subtitle = [subtitle = record.subtitle] { return masterTileText(subtitle()); };
    // A page its feature has not given yet shows its title.
    item.page = [page = record.page, title = record.title]() -> QWidget* {
        if (page) return page();
        return new PlaceholderPage(StateScope::root(), title ? title() : QString());
    };
    item.icon = record.icon;
    item.pageType = record.pageType;
    return item;
}

// For each view the group's own factory comes first and the fallback second: the id as title, the
// given text as subtitle, a placeholder as page. With neither a subtitle factory nor a text, the
// entry has no subtitle.
MasterItem content(StateScope& scope, const QString& id, MasterItem::Group group,
                   AudioPageType pageType, const ShellPages::Group& views, Text subtitle,
                   std::function<QWidget*(const QString&, bool)> fallbackIcon) {
    MasterItem item;
    item.pageId = id;
    item.group = group;
    item.pageType = pageType;
    item.title = [id, views] { return views.title ? views.title(id) : masterTileText(id); };
    if (views.subtitle) {
        item.subtitle = [id, views] { return views.subtitle(id); };
    } else if (subtitle) {
        // The text is looked up at each call through the member pointer, so a tile built later
        // gets the localization current then.
        item.subtitle = [subtitle] { return masterTileText((AppLocalizations::of().*subtitle)()); };
    }
    // The scope is held by pointer and must outlive the entry, while id and factories are copies.
    item.page = [scope = &scope, id, views]() -> QWidget* {
        return views.page ? views.page(id) : new PlaceholderPage(*scope, id);
    };
    item.icon = [id, views, fallbackIcon](bool selected) {
        return views.icon ? views.icon(id, selected) : fallbackIcon(id, selected);
    };
    return item;
}

}  // namespace

QWidget* masterTileText(const QString& text) {
    auto* label = new ElidedLabel;
    // With an ignored width hint a long title cannot widen the panel; the label takes the width it
    // gets and cuts the text.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFullText(text);
    return label;
}

QList<MasterItem> permanentMasterItems(const ShellPages& pages) {
    QList<MasterItem> items;
    for (const SidePanelPage& record : pages.fixedPages()) items << fixed(record);
    return items;
}

// The four id lists share one type, so the compiler does not notice swapped arguments, and their
// order here differs from that of the result. With 4 permanent entries, 2 playlists and 1 feed,
// the feed is at index 6 and the first album at 7.
QList<MasterItem> getAllMasterItems(StateScope& scope, const QStringList& pinnedAlbumIds,
                                    const QStringList& playlistNames,
                                    const QStringList& starredStationUuids,
                                    const QStringList& subscribedFeedUrls) {
    const ShellPages& pages = ShellPages::in(scope.services());
    QList<MasterItem> items = permanentMasterItems(pages);
    for (const QString& name : playlistNames) {
        items << content(
            scope, name, MasterItem::Group::playlist, AudioPageType::playlist, pages.playlists,
            &AppLocalizations::playlist, [](const QString& id, bool) -> QWidget* {
                // The colour is computed from the playlist's name, which is also its id.
                return new SideBarFallBackImage(Iconz::playlist(), getAlphabetColor(id));
            });
    }
    for (const QString& feed : subscribedFeedUrls) {
        items << content(scope, feed, MasterItem::Group::podcast, AudioPageType::podcast,
                         pages.podcasts, nullptr,
                         [](const QString&, bool) { return sidePanelIcon(Iconz::podcast()); });
    }
    for (const QString& album : pinnedAlbumIds) {
        items << content(
            scope, album, MasterItem::Group::album, AudioPageType::album, pages.albums, nullptr,
            [](const QString&, bool) { return sidePanelIcon(Iconz::startPlayList()); });
    }
    for (const QString& uuid : starredStationUuids) {
        items << content(scope, uuid, MasterItem::Group::station, AudioPageType::radio,
                         pages.stations, &AppLocalizations::station,
                         [](const QString&, bool) { return sidePanelIcon(Iconz::radio()); });
    }
    return items;
}
