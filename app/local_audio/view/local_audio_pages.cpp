#include "local_audio/view/local_audio_pages.h"

#include "app/play_anywhere/play_anywhere_toasts.h"
#include "app/play_anywhere/scope_master_play_anywhere.h"
#include "app/play_anywhere/scope_play_anywhere_port.h"
#include "app/shell_pages.h"
#include "local_audio/view/album_page.h"
#include "local_audio/view/album_page_side_bar_artist.h"
#include "local_audio/view/album_page_side_bar_icon.h"
#include "local_audio/view/album_page_side_bar_name.h"
#include "local_audio/view/local_audio_library_page.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

void LocalAudioPages::registerWith(ShellPages& pages) {
    pages.setPage(u"localAudio"_s, [] { return new LocalAudioLibraryPage; });

    pages.albums.title = [](const QString& id) {
        return new AlbumPageSideBarName(id.toLongLong());
    };
    pages.albums.subtitle = [](const QString& id) {
        return new AlbumPageSideBarArtist(id.toLongLong());
    };
    pages.albums.page = [](const QString& id) { return new AlbumPage(id.toLongLong()); };
    pages.albums.icon = [](const QString& id, bool) {
        return new AlbumPageSideBarIcon(id.toLongLong());
    };

    pages.playAnywhere = std::make_shared<ScopeMasterPlayAnywhere>();
    ServiceRegistry::instance().registerInstance<PlayAnywherePort>(
        std::make_shared<ScopePlayAnywherePort>());
    // Play-anywhere reports its progress and failures over each shell.
    pages.firstFrame = [previous = pages.firstFrame](QWidget* shell) {
        if (previous) previous(shell);
        PlayAnywhereToasts::install(shell, StateScope::root());
    };
}
