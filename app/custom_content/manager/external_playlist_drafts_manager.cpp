/*
 * Holds the playlist files a user has loaded as drafts and turns them into playlists or pinned
 * albums. addPlaylists brings in what the service read and hands it to merge, which also keeps
 * pinnedAlbums_ in step with the state; importPlaylists then writes the drafts through the
 * collections DAO and refreshes the managers that list them. A name identifies a draft in both the
 * state and pinnedAlbums_, so the two have to change together.
 */
#include "custom_content/manager/external_playlist_drafts_manager.h"

#include "custom_content/service/custom_content_service.h"
#include "local_audio/data/playlist_change.h"
#include "local_audio/data/playlist_name_exception.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "platform/state/ref.h"

#include <QPointer>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

std::unique_ptr<ExternalPlaylistDraftsManager> ExternalPlaylistDraftsManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<ExternalPlaylistDraftsManager>(
        LazyService<CustomContentService>::in(services),
        LazyService<LibraryCollectionsDao>::in(services));
}

QCoro::Task<QStringList> ExternalPlaylistDraftsManager::addPlaylists() {
    QPointer<ExternalPlaylistDraftsManager> alive(this);
    auto service = service_.get();
    auto loading = service->loadPlaylistsFromFiles();
    PlaylistFilesResult result = co_await std::move(loading);
    // The manager may be gone once the files are read; the drafts are then dropped, but the
    // failures still reach the caller.
    if (alive) merge(result.drafts, result.pinnedAlbums);
    co_return result.failures;
}

// The search runs over the growing copy, so a name given twice in one call ends as one draft with
// the later titles. With A and B present, merging A and C gives A (new titles), B, C.
void ExternalPlaylistDraftsManager::merge(const PlaylistDrafts& drafts,
                                          const QSet<QString>& pinnedAlbums) {
    PlaylistDrafts next = state();
    for (const auto& draft : drafts) {
        // The latest load decides: a plain playlist that replaces a pinned album of the same name
        // also takes its mark away.
        if (pinnedAlbums.contains(draft.first))
            pinnedAlbums_.insert(draft.first);
        else
            pinnedAlbums_.remove(draft.first);
        auto same = std::find_if(next.begin(), next.end(),
                                 [&draft](const auto& d) { return d.first == draft.first; });
        if (same != next.end()) {
            same->second = draft.second;
        } else {
            next.append(draft);
        }
    }
    setState(next);
}

void ExternalPlaylistDraftsManager::removePlaylist(const QString& name) {
    PlaylistDrafts next = state();
    next.removeIf([&name](const auto& d) { return d.first == name; });
    pinnedAlbums_.remove(name);
    setState(next);
}

// False for an empty list and for one without a local title, such as a list of web streams.
bool ExternalPlaylistDraftsManager::isImportable(const QList<Audio>& audios) {
    return std::any_of(audios.begin(), audios.end(),
                       [](const Audio& a) { return a.audioType() == AudioType::local; });
}

namespace {

// "Mix" is tried as it is first, then as "Mix (2)", "Mix (3)" and so on.
QString externalDraftCandidateName(const QString& name, int attempt) {
    return attempt == 1 ? name : u"%1 (%2)"_s.arg(name).arg(attempt);
}

}  // namespace

QCoro::Task<std::optional<QString>> ExternalPlaylistDraftsManager::importPlaylists() {
    // The dialog that started the import may close before it ends, and with it the last
    // watch: held until the playlists are refreshed, or the new ones would not show.
    KeepAliveLink hold = ref().keepAlive();
    QPointer<ExternalPlaylistDraftsManager> alive(this);
    auto dao = collections_.get();
    // The loop walks a copy, since the state may change while a write is awaited.
    const PlaylistDrafts drafts = state();
    std::optional<QString> first;
    std::exception_ptr failure;
    QStringList done;
    bool pinnedAny = false;
    for (const auto& [name, audios] : drafts) {
        if (!isImportable(audios)) continue;
        try {
            if (pinnedAlbums_.contains(name)) {
                // A pinned album comes back as the album, pinned, not as a playlist.
                co_await dao->pinAlbumsOf(audios);
                pinnedAny = true;
                done.append(name);
                continue;
            }
            for (int attempt = 1;; ++attempt) {
                PlaylistChange change;
                change.id = externalDraftCandidateName(name, attempt);
                change.audios = audios;
                change.action = PlaylistAction::create;
                change.fromExternalSource = true;
                // Kept aside because the change is moved into the call below.
                const QString chosen = change.id;
                bool taken = false;
                try {
                    co_await dao->applyPlaylistChange(std::move(change));
                } catch (const PlaylistNameException&) {
                    // Taken or refused: the next numbered name is tried.
                    if (attempt >= maxNameAttempts) throw;
                    taken = true;
                }
                if (taken) continue;
                if (!first) first = chosen;
                break;
            }
        } catch (...) {
            // Held instead of thrown at once, so that the state can be tidied first. The drafts
            // after the failed one are not tried.
            failure = std::current_exception();
            break;
        }
        done.append(name);
    }
    // Without the manager there is no state to tidy and no ref to use; only the outcome is passed
    // on.
    if (!alive) {
        if (failure) std::rethrow_exception(failure);
        co_return first;
    }
    // Done after a failure too, as playlists made before it are already stored.
    ref().invalidate(playlistIDsManagerProvider);
    if (pinnedAny) ref().invalidate(pinnedAlbumIDsManagerProvider);
    if (failure) {
        // The state is read again, so drafts merged during the import stay. If A is imported and B
        // fails, A goes while B and C are left for another try.
        PlaylistDrafts left = state();
        left.removeIf([&done](const auto& d) { return done.contains(d.first); });
        for (const QString& name : done) pinnedAlbums_.remove(name);
        setState(left);
        std::rethrow_exception(failure);
    }
    pinnedAlbums_.clear();
    setState(PlaylistDrafts{});
    co_return first;
}
