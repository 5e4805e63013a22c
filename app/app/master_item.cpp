#include "app/master_item.h"

#include "app/main_page_icon.h"
#include "app/placeholder_page.h"
#include "common/data/audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "common/view/controls/elided_label.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/side_bar_fall_back_image.h"
#include "common/view/palette_change_hook.h"
#include "common/view/theme/color_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

QWidget* iconLabel(const IconData& icon, const QColor& color = {}) {
    auto* label = new QLabel;
    label->setFixedSize(24, 24);
    PaletteChangeHook::follow(
        label, [label, icon, color] { label->setPixmap(Iconz::pixmap(icon, 20, color)); });
    label->setAlignment(Qt::AlignCenter);
    return label;
}

using Text = QString (AppLocalizations::*)() const;

// A page no feature has registered yet shows its title.
QWidget* pageOrPlaceholder(StateScope& scope, const QString& pageId, const QString& title) {
    if (QWidget* page = ShellPages::in(scope.services()).createPage(pageId)) return page;
    return new PlaceholderPage(scope, title);
}

MasterItem fixed(const QString& pageId, Text title, Text subtitle,
                 std::function<QWidget*(bool)> icon,
                 std::optional<AudioPageType> pageType = std::nullopt) {
    MasterItem item;
    item.pageId = pageId;
    item.title = [title] { return masterTileText((AppLocalizations::of().*title)()); };
    if (subtitle)
        item.subtitle = [subtitle] { return masterTileText((AppLocalizations::of().*subtitle)()); };
    item.page = [pageId, title] {
        return pageOrPlaceholder(StateScope::root(), pageId, (AppLocalizations::of().*title)());
    };
    // A feature may draw the icon itself.
    item.icon = [pageId, icon](bool selected) -> QWidget* {
        if (auto own = ShellPages::in(StateScope::root().services()).icon(pageId))
            return own(pageId, selected);
        return icon(selected);
    };
    item.pageType = pageType;
    return item;
}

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
        item.subtitle = [subtitle] { return masterTileText((AppLocalizations::of().*subtitle)()); };
    }
    item.page = [scope = &scope, id, views] {
        return views.page ? views.page(id) : pageOrPlaceholder(*scope, id, id);
    };
    item.icon = [id, views, fallbackIcon](bool selected) {
        return views.icon ? views.icon(id, selected) : fallbackIcon(id, selected);
    };
    return item;
}

}  // namespace

QWidget* masterTileText(const QString& text) {
    auto* label = new ElidedLabel;
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFullText(text);
    return label;
}

const QList<MasterItem>& permanentMasterItems() {
    static const QList<MasterItem> items{
        fixed(PageIds::search, &AppLocalizations::search, nullptr,
              [](bool) { return iconLabel(Iconz::search()); }),
        fixed(PageIds::localAudio, &AppLocalizations::local, nullptr,
              [](bool selected) {
                  return new MainPageIcon(StateScope::root(), selected, AudioType::local);
              }),
        fixed(PageIds::radio, &AppLocalizations::radio, nullptr,
              [](bool selected) {
                  return new MainPageIcon(StateScope::root(), selected, AudioType::radio);
              }),
        fixed(PageIds::podcasts, &AppLocalizations::podcasts, nullptr,
              [](bool selected) {
                  return new MainPageIcon(StateScope::root(), selected, AudioType::podcast);
              }),
        fixed(PageIds::newCustomContent, &AppLocalizations::add, nullptr,
              [](bool) { return iconLabel(Iconz::plus()); }),
        fixed(
            PageIds::likedAudios, &AppLocalizations::likedSongs, &AppLocalizations::playlist,
            [](bool selected) {
                return iconLabel(selected ? Iconz::heartFilled() : Iconz::heart());
            },
            AudioPageType::likedAudio),
        fixed(PageIds::settings, &AppLocalizations::settings, nullptr,
              [](bool selected) {
                  return iconLabel(selected ? Iconz::settingsFilled() : Iconz::settings());
              }),
    };
    return items;
}

QList<MasterItem> getAllMasterItems(StateScope& scope, const QStringList& pinnedAlbumIds,
                                    const QStringList& playlistNames,
                                    const QStringList& starredStationUuids,
                                    const QStringList& subscribedFeedUrls) {
    const ShellPages& pages = ShellPages::in(scope.services());
    QList<MasterItem> items = permanentMasterItems();
    for (const QString& name : playlistNames) {
        items << content(
            scope, name, MasterItem::Group::playlist, AudioPageType::playlist, pages.playlists,
            &AppLocalizations::playlist, [](const QString& id, bool) -> QWidget* {
                return new SideBarFallBackImage(Iconz::playlist(), getAlphabetColor(id));
            });
    }
    for (const QString& feed : subscribedFeedUrls) {
        items << content(scope, feed, MasterItem::Group::podcast, AudioPageType::podcast,
                         pages.podcasts, nullptr,
                         [](const QString&, bool) { return iconLabel(Iconz::podcast()); });
    }
    for (const QString& album : pinnedAlbumIds) {
        items << content(scope, album, MasterItem::Group::album, AudioPageType::album, pages.albums,
                         nullptr,
                         [](const QString&, bool) { return iconLabel(Iconz::startPlayList()); });
    }
    for (const QString& uuid : starredStationUuids) {
        items << content(scope, uuid, MasterItem::Group::station, AudioPageType::radio,
                         pages.stations, &AppLocalizations::station,
                         [](const QString&, bool) { return iconLabel(Iconz::radio()); });
    }
    return items;
}
