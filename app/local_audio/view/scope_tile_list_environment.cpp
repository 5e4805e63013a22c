/*
 * Turns state changes in a scope into the tile list's signals and passes the tiles' commands on to
 * the managers. The signals carry no data, so a receiver asks the getters again: the current
 * audio, the playing state and the queue name are read from the managers at that moment, while the
 * liked paths come from a copy kept here. The commands return nothing, so a caller follows their
 * effect through the signals.
 */
#include "local_audio/view/scope_tile_list_environment.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/build_context_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/liked_audio_paths_manager.h"
#include "local_audio/view/added_to_playlist_snack_bar.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"TileListEnvironment"_s;

}  // namespace

ScopeTileListEnvironment::ScopeTileListEnvironment(StateScope& scope, QObject* parent)
    : TileListEnvironment(parent), scope_(scope) {
    // The callbacks capture `this`, so the subscriptions are stored in the object and go with it.
    subscriptions_.push_back(
        scope_.listen(currentAudioManagerProvider,
                      [this](const std::optional<Audio>*, const std::optional<Audio>&) {
                          Q_EMIT currentAudioChanged();
                      }));
    subscriptions_.push_back(scope_.listen(
        playPauseManagerProvider, [this](const bool*, const bool&) { Q_EMIT playingChanged(); }));
    // Only the name is selected from the queue, as `queueName()` exposes nothing else of it.
    subscriptions_.push_back(scope_.select(
        queueManagerProvider, [](const Queue& queue) { return queue.name(); },
        [this](const QString&) { Q_EMIT queueChanged(); }));
    // The last known liked paths stay while the set reloads or fails to.
    subscriptions_.push_back(scope_.listen(
        likedAudioPathsManagerProvider,
        [this](const AsyncValue<QSet<QString>>*, const AsyncValue<QSet<QString>>& next) {
            // A state without a value has no set to compare, so the pointer is tested first. An
            // equal set is dropped: a reload that brings the same paths emits nothing.
            if (const QSet<QString>* paths = next.valueOrNull(); paths && *paths != liked_) {
                // Stored before the signal, so that a receiver calling `likedPaths()` gets the new
                // set.
                liked_ = *paths;
                Q_EMIT likedPathsChanged();
            }
        },
        true));
}

ScopeTileListEnvironment::~ScopeTileListEnvironment() = default;

std::optional<Audio> ScopeTileListEnvironment::currentAudio() const {
    return scope_.read(currentAudioManagerProvider).state();
}

bool ScopeTileListEnvironment::isPlaying() const {
    return scope_.read(playPauseManagerProvider).state();
}

QString ScopeTileListEnvironment::queueName() const {
    return scope_.read(queueManagerProvider).state().name();
}

QSet<QString> ScopeTileListEnvironment::likedPaths() const {
    return liked_;
}

void ScopeTileListEnvironment::play(QList<Audio> audios, QString listName, int index) {
    detachLogged(scope_.read(currentAudioManagerProvider)
                     .play(std::move(audios), std::move(listName), index),
                 kTag);
}

void ScopeTileListEnvironment::pause() {
    detachLogged(scope_.read(playPauseManagerProvider).pause(), kTag);
}

void ScopeTileListEnvironment::resume() {
    detachLogged(scope_.read(playPauseManagerProvider).resume(), kTag);
}

// Leaves `liked_` alone: it changes only when the manager publishes a new set, so `likedPaths()`
// may still give the old one right after this call.
void ScopeTileListEnvironment::addLikedAudios(QList<Audio> audios) {
    detachLogged(scope_.read(likedAudioPathsManagerProvider).addLikedAudios(std::move(audios)),
                 kTag);
}

void ScopeTileListEnvironment::removeLikedAudios(QList<Audio> audios) {
    detachLogged(scope_.read(likedAudioPathsManagerProvider).removeLikedAudios(std::move(audios)),
                 kTag);
}

// Shows the message and adds nothing; `addLikedAudios` is a separate call.
void ScopeTileListEnvironment::showAddedToLikedSongs(QWidget* context) {
    showAddedToPlaylistSnackBar(scope_, context, PageIds::likedAudios);
}
