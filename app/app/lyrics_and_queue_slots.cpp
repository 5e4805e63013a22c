/*
 * Connects the player's views to the lyrics and playlist features at start-up. Install fills the
 * lyrics slot with a factory and registers a port that turns the queue's save request into a
 * playlist change for the library's manager. Both use the root scope, and whatever was set before
 * is kept.
 */
#include "app/lyrics_and_queue_slots.h"

#include "local_audio/data/playlist_action.h"
#include "local_audio/data/playlist_change.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "lyrics/view/lyrics_viewer.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/view/player_view_slots.h"
#include "player/view/queue/queue_playlist_port.h"

namespace {

class LibraryQueuePlaylistPort : public QueuePlaylistPort {
public:
    QCoro::Task<void> createPlaylist(QString name, QList<Audio> audios) override {
        PlaylistChange change;
        // A playlist is identified by its name, so the name goes into the id.
        change.id = std::move(name);
        change.audios = std::move(audios);
        change.action = PlaylistAction::create;
        change.fromExternalSource = false;
        auto& manager = StateScope::root().read(playlistIDsManagerProvider);
        co_await manager.createOrChangePlaylist(std::move(change));
    }
};

}  // namespace

void LyricsAndQueueSlots::install(ServiceRegistry& registry, PlayerViewSlots& slots) {
    if (!slots.lyricsViewer)
        slots.lyricsViewer = [](QWidget* parent) -> QWidget* {
            return new LyricsViewer(StateScope::root(), parent);
        };
    // Checked first, so a port registered earlier stays and a second install changes nothing.
    if (!registry.isRegistered<QueuePlaylistPort>())
        registry.registerInstance<QueuePlaylistPort>(std::make_shared<LibraryQueuePlaylistPort>());
}
