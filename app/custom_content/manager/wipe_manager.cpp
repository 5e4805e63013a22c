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

using namespace Qt::StringLiterals;

std::unique_ptr<WipeManager> WipeManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<WipeManager>(LazyService<WipeSteps>::in(services));
}

QCoro::Task<void> WipeManager::wipe(std::optional<QSet<WipeType>> types) {
    QSet<WipeType> chosen =
        types.value_or(QSet<WipeType>{WipeType::podcasts, WipeType::radio, WipeType::localAudio,
                                      WipeType::player, WipeType::settings});
    // A second wipe waits for the first: both touch the same tables and managers.
    auto running = lock_.synchronized([this, chosen]() { return run(chosen); });
    co_await std::move(running);
}

QCoro::Task<void> WipeManager::run(QSet<WipeType> types) {
    QPointer<WipeManager> alive(this);
    auto steps = steps_.get();
    setState(WipeState{WipeState::Status::loading, {}});
    std::exception_ptr failure;
    try {
        if (types.contains(WipeType::podcasts)) {
            co_await steps->wipePodcasts();
            if (alive) invalidate(subscribedPodcastsManagerProvider);
        }
        if (types.contains(WipeType::radio)) {
            co_await steps->wipeRadio();
            if (alive) {
                invalidate(radioStarStationManagerProvider);
                invalidate(radioFavTagManagerProvider);
            }
        }
        if (types.contains(WipeType::localAudio)) {
            co_await steps->wipeLocalAudio();
            if (alive) {
                invalidate(localAudioManagerProvider);
                invalidate(pinnedAlbumIDsManagerProvider);
                invalidate(likedAudiosManagerProvider);
                invalidate(likedAudioPathsManagerProvider);
                invalidate(playlistIDsManagerProvider);
                invalidate(tracksSyncedManagerProvider);
                invalidate(findAllTrackIdsManagerProvider);
                invalidate(findAllAlbumIDsManagerProvider);
                invalidate(findAllArtistsManagerProvider);
                invalidate(findAllGenresManagerProvider);
                invalidate(hasTracksManagerProvider);
            }
        }
        if (types.contains(WipeType::player)) co_await steps->resetPlayer();
        if (types.contains(WipeType::settings)) {
            co_await steps->wipeSettings();
            if (alive) {
                invalidate(localAudioManagerProvider);
                invalidate(pinnedAlbumIDsManagerProvider);
                invalidateFamily(settingsBoolManagerProvider);
                invalidateFamily(settingsIntManagerProvider);
                invalidateFamily(settingsStringManagerProvider);
                invalidateFamily(settingsStringListManagerProvider);
                invalidate(settingsScrollIndexProvider);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await steps->reclaimDiskSpace();
    } catch (...) {
        Logger::e(std::current_exception(), u"WipeManager"_s);
    }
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
