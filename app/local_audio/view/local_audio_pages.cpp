/*
 * Fills in the tables of the shell, the player and the settings with factories and data sources,
 * and builds no page itself. The factories run later, when their owner wants a widget, and fetch
 * the root scope at that moment. Album ids travel through the shell as text: the source writes
 * them as decimal strings, and each album factory parses them back to numbers.
 */
#include "local_audio/view/local_audio_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/view/album_page.h"
#include "local_audio/view/album_page_side_bar_artist.h"
#include "local_audio/view/album_page_side_bar_icon.h"
#include "local_audio/view/album_page_side_bar_name.h"
#include "local_audio/view/liked_audio_page.h"
#include "local_audio/view/liked_audio_page_icon.h"
#include "local_audio/view/local_audio_library_page.h"
#include "local_audio/view/local_audio_section.h"
#include "local_audio/view/player_local_cover.h"
#include "local_audio/view/playlist_page.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/view/main_page_icon.h"
#include "player/view/player_view_slots.h"
#include "settings/view/settings_page.h"
#include "settings/view/settings_sections.h"

using namespace Qt::StringLiterals;

void LocalAudioPages::registerWith(ShellPages& pages) {
    // Title and subtitle are functions rather than strings, so the texts are looked up when they
    // are asked for and not at registration.
    pages.addFixedPage({
        .id = PageIds::localAudio,
        .order = 1,
        .title = [] { return AppLocalizations::of().local(); },
        .icon =
            [](bool selected) {
                return new MainPageIcon(StateScope::root(), selected, AudioType::local);
            },
        .page = [] { return new LocalAudioLibraryPage(StateScope::root()); },
    });
    pages.addFixedPage({
        .id = PageIds::likedAudios,
        .order = 5,
        .title = [] { return AppLocalizations::of().likedSongs(); },
        .subtitle = [] { return AppLocalizations::of().playlist(); },
        .icon = [](bool selected) { return new LikedAudioPageIcon(selected); },
        .page = [] { return new LikedAudioPage(StateScope::root()); },
        .pageType = AudioPageType::likedAudio,
    });
    pages.playlists.page = [](const QString& name) {
        return new PlaylistPage(StateScope::root(), name);
    };

    pages.playlists.source = MasterSource::of(playlistIDsManagerProvider);
    // Page ids are strings, so album 42 is listed as "42". The album factories below rely on this
    // form: toLongLong() returns 0 for text that is not a number.
    pages.albums.source =
        MasterSource::of(pinnedAlbumIDsManagerProvider, [](const QList<qint64>& ids) {
            QStringList pageIds;
            for (qint64 id : ids) pageIds << QString::number(id);
            return pageIds;
        });
    // Only the state of the load is of interest here, so a loaded library is mapped to an empty
    // list of ids.
    pages.libraryLoading = MasterSource::of(localAudioManagerProvider,
                                            [](const LocalAudioState&) { return QStringList(); });

    pages.albums.title = [](const QString& id) {
        return new AlbumPageSideBarName(StateScope::root(), id.toLongLong());
    };
    pages.albums.subtitle = [](const QString& id) {
        return new AlbumPageSideBarArtist(StateScope::root(), id.toLongLong());
    };
    pages.albums.page = [](const QString& id) {
        return new AlbumPage(StateScope::root(), id.toLongLong());
    };
    // The selection flag is ignored: an album keeps the same picture whether or not it is
    // selected.
    pages.albums.icon = [](const QString& id, bool) {
        return new AlbumPageSideBarIcon(StateScope::root(), id.toLongLong());
    };
}

void LocalAudioPages::registerWith(PlayerViewSlots& slots) {
    slots.localCover = [](qint64 albumId, int size, QWidget* fallBack,
                          QWidget* parent) -> QWidget* {
        return new PlayerLocalCover(StateScope::root(), albumId, size, fallBack, parent);
    };
    // Album and artist are taken by value, so they stay in the coroutine's frame while the query
    // runs. The registry is a reference and is used only before the wait.
    slots.findAlbumId = [](ServiceRegistry& services, QString album,
                           QString artist) -> QCoro::Task<std::optional<qint64>> {
        // Without a registered library the lookup ends with no album instead of asking for a
        // missing service.
        if (!services.isRegistered<LibraryQueryDao>()) co_return std::nullopt;
        auto finding = services.get<LibraryQueryDao>()->findAlbumIdForArtistAndAlbum(album, artist);
        co_return co_await std::move(finding);
    };
}

void LocalAudioPages::registerWith(SettingsSections& sections) {
    // Uses the same index that the empty library's settings button sets, which is how that button
    // leads to this section.
    sections.set(SettingsPage::localAudioIndex,
                 [] { return new LocalAudioSection(StateScope::root()); });
}
