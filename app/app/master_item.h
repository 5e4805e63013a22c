#pragma once

#include "common/data/audio_page_type.h"
#include "common/navigation/side_panel_page.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class ShellPages;
class StateScope;

// One entry of the side panel. Its views are built on demand, so an entry costs nothing
// until it is drawn.
struct MasterItem {
    // Which list the entry comes from; a page id can appear in more than one.
    enum class Group { permanent, playlist, podcast, album, station };

    std::function<QWidget*()> title;
    // Empty: no subtitle.
    std::function<QWidget*()> subtitle;
    std::function<QWidget*()> page;
    std::function<QWidget*(bool selected)> icon;
    QString pageId;
    Group group = Group::permanent;
    // Content entries always stand in the list.
    SidePanelPage::Placement placement = SidePanelPage::Placement::list;
    // The kind of list the page plays (liked titles and the content lists); none for the
    // other fixed pages, which have no play button.
    std::optional<AudioPageType> pageType;
};

// The fixed entries the features registered, in their order.
QList<MasterItem> permanentMasterItems(const ShellPages& pages);

// The permanent entries, then the playlists, the podcasts, the pinned albums and the
// starred stations, each in the order of its source. Album ids come as decimal text.
QList<MasterItem> getAllMasterItems(StateScope& scope, const QStringList& pinnedAlbumIds,
                                    const QStringList& playlistNames,
                                    const QStringList& starredStationUuids,
                                    const QStringList& subscribedFeedUrls);

// A label of one line, cut with an ellipsis.
QWidget* masterTileText(const QString& text);
