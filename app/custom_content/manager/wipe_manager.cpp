/*
 * Runs the chosen wipe steps one at a time and then drops the managers that showed the emptied
 * data. wipe settles the set of kinds and queues behind a running wipe; run awaits each step,
 * collects the drops to make, carries them out, compacts the database and publishes the result. A
 * step's error is held until all of that is done, then rethrown to the caller.
 */
#include "custom_content/manager/wipe_manager.h"

#include "custom_content/service/wipe_steps.h"
#include "extensions/object_x.h"
#include "local_audio/manager/find_all_album_ids_manager.h"
#include "local_audio/manager/find_all_artists_manager.h"
#include "local_audio/manager/find_all_genres_manager.h"
#include "local_audio/manager/find_all_track_ids_manager.h"
#include "local_audio/manager/has_tracks_manager.h"
#include "local_audio/manager/liked_audio_paths_manager.h"
#include "local_audio/manager/liked_audios_manager.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/manager/tracks_synced_manager.h"
#include "platform/logger.h"
#include "platform/state/ref.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "radio/manager/radio_fav_tag_manager.h"
#include "radio/manager/radio_star_station_manager.h"
#include "settings/manager/settings_manager.h"
#include "settings/manager/settings_scroll_index.h"

#include <QPointer>

#include <exception>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

std::unique_ptr<WipeManager> WipeManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<WipeManager>(LazyService<WipeSteps>::in(services));
}

QCoro::Task<void> WipeManager::wipe(std::optional<QSet<WipeType>> types) {
    // No set means all five kinds; an empty set runs no step but still reclaims disk space.
    QSet<WipeType> chosen =
        types.value_or(QSet<WipeType>{WipeType::podcasts, WipeType::radio, WipeType::localAudio,
                                      WipeType::player, WipeType::settings});
    // A second wipe waits for the first: both touch the same tables and managers.
    auto running = lock_.synchronized([this, chosen]() { return run(chosen); });
    co_await std::move(running);
}

QCoro::Task<void> WipeManager::run(QSet<WipeType> types) {
    // The manager may be destroyed while a step is awaited, so each later use of its state or ref
    // tests this first. The steps object is held in a local and can go on.
    QPointer<WipeManager> alive(this);
    auto steps = steps_.get();
    // Set under the lock, so a wipe that still waits does not show as loading.
    setState(WipeState{WipeState::Status::loading, {}});
    // The managers of what was emptied read their stores again only once every step has run:
    // one rebuilt in the middle would read what a later step has still to empty (the library's
    // manager would scan the music folder the settings still name, and write it back).
    std::vector<std::function<void()>> drops;
    // Only a reference to the provider is kept until the drops run, so the provider must outlive
    // the whole wipe.
    auto drop = [this, &drops](const ProviderBase& provider) {
        drops.push_back([this, &provider] { invalidate(provider); });
    };
    auto dropFamily = [this, &drops](const FamilyBase& family) {
        drops.push_back([this, &family] { invalidateFamily(family); });
    };
    std::exception_ptr failure;
    // The order is fixed by these tests, since a QSet has none of its own. Each drop is queued
    // after its step returned: if the radio step fails, the podcast managers are refreshed, the
    // radio ones are not, and the later steps never start.
    try {
        if (types.contains(WipeType::podcasts)) {
            co_await steps->wipePodcasts();
            drop(subscribedPodcastsManagerProvider);
        }
        if (types.contains(WipeType::radio)) {
            co_await steps->wipeRadio();
            drop(radioStarStationManagerProvider);
            drop(radioFavTagManagerProvider);
        }
        if (types.contains(WipeType::localAudio)) {
            co_await steps->wipeLocalAudio();
            drop(localAudioManagerProvider);
            drop(pinnedAlbumIDsManagerProvider);
            drop(likedAudiosManagerProvider);
            drop(likedAudioPathsManagerProvider);
            drop(playlistIDsManagerProvider);
            drop(tracksSyncedManagerProvider);
            drop(findAllTrackIdsManagerProvider);
            drop(findAllAlbumIDsManagerProvider);
            drop(findAllArtistsManagerProvider);
            drop(findAllGenresManagerProvider);
            drop(hasTracksManagerProvider);
        }
        if (types.contains(WipeType::player)) co_await steps->resetPlayer();
        if (types.contains(WipeType::settings)) {
            co_await steps->wipeSettings();
            // Queued here as well, so that a wipe of the settings alone refreshes them too; when
            // localAudio is also chosen they are queued twice.
            drop(localAudioManagerProvider);
            drop(pinnedAlbumIDsManagerProvider);
            dropFamily(settingsBoolManagerProvider);
            dropFamily(settingsIntManagerProvider);
            dropFamily(settingsStringManagerProvider);
            dropFamily(settingsStringListManagerProvider);
            drop(settingsScrollIndexProvider);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Run after a failure too, because the steps before it have emptied their stores.
    if (alive) {
        for (const auto& dropping : drops) dropping();
    }
    // A failure here is only logged: the data is already gone, and the outcome of the wipe stays
    // that of its steps.
    try {
        co_await steps->reclaimDiskSpace();
    } catch (...) {
        Logger::e(std::current_exception(), u"WipeManager"_s);
    }
    // Tested again, as the manager may have gone during the compaction. The final state is set
    // before the rethrow, so listeners see it whether or not the caller handles the error.
    if (alive) {
        setState(failure
                     ? WipeState{WipeState::Status::failed, ObjectX::localizedErrorMessage(failure)}
                     : WipeState{WipeState::Status::done, {}});
    }
    if (failure) std::rethrow_exception(failure);
}

void WipeManager::invalidate(const ProviderBase& provider) {
    ref().invalidate(provider);
}

void WipeManager::invalidateFamily(const FamilyBase& family) {
    ref().invalidateFamily(family);
}
