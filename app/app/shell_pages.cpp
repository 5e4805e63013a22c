/*
 * Supplies the shell's page set and builds pages by id. When no ShellPages is registered, the
 * first call of current() registers a default set with the library's and the settings' pages, and
 * later calls return that one.
 */
#include "app/shell_pages.h"

#include "app/placeholder_page.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/view/local_audio_pages.h"
#include "platform/service_registry.h"
#include "settings/view/settings_pages.h"

ShellPages& ShellPages::current() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ShellPages>()) registry.registerInstance(createDefault());
    return *registry.get<ShellPages>();
}

QWidget* ShellPages::createPage(const QString& pageId, const QString& title) const {
    const auto it = pages_.constFind(pageId);
    // An id without an entry, or with an empty builder, falls through to the placeholder.
    if (it != pages_.constEnd() && *it) return (*it)();
    return new PlaceholderPage(title);
}

std::shared_ptr<ShellPages> ShellPages::createDefault() {
    auto pages = std::make_shared<ShellPages>();
    pages->playlists.source = MasterSource::of(playlistIDsManagerProvider);
    // Page ids are strings, so the album id 42 becomes "42".
    pages->albums.source = MasterSource::of(pinnedAlbumIDsManagerProvider, [](const QList<qint64>& ids) {
        QStringList pageIds;
        for (qint64 id : ids) pageIds << QString::number(id);
        return pageIds;
    });
    // This source lists no page ids, whatever the library's state.
    pages->libraryLoading = MasterSource::of(localAudioManagerProvider, [](const LocalAudioState&) { return QStringList(); });
    LocalAudioPages::registerWith(*pages);
    SettingsPages::registerWith(*pages);
    return pages;
}
