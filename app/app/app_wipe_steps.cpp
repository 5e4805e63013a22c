/*
 * Carries out the steps of a wipe by handing each to the service that owns the data. A step looks
 * its service up in the registry when it runs and awaits the work to its end, so an exception from
 * the service reaches whoever awaits the step. Tasks are kept in named locals and then moved into
 * co_await, so that no temporary task lives inside the await expression.
 */
#include "app/app_wipe_steps.h"

#include "common/persistence/database.h"
#include "local_audio/service/local_audio_service.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/audio_progress_manager.h"
#include "player/service/player_service.h"
#include "podcasts/service/download_service.h"
#include "podcasts/service/podcast_service.h"
#include "radio/service/radio_service.h"
#include "settings/service/settings_service.h"

#include <stdexcept>

QCoro::Task<void> AppWipeSteps::wipePodcasts() {
    auto podcasts = registry_->get<PodcastService>();
    auto settings = registry_->get<SettingsService>();
    auto reading = settings->downloadsDirOrDefault();
    std::optional<QString> folder = co_await std::move(reading);
    // Only files the downloads wrote are deleted with their records.
    QStringList owned;
    // Without a download service the list stays empty and the library is wiped all the same.
    if (registry_->isRegistered<DownloadService>())
        owned = registry_->get<DownloadService>()->manifest().entries();
    auto wiping = podcasts->wipeAndBuildPodcastLibrary(std::move(folder), owned);
    co_await std::move(wiping);
    // The progress manager is reached through the root state scope, not the registry. Where no
    // root scope exists, this part is skipped.
    if (StateScope::hasRoot()) {
        auto clearing = StateScope::root().read(audioProgressManagerProvider).clearAll();
        co_await std::move(clearing);
    }
}

QCoro::Task<void> AppWipeSteps::wipeRadio() {
    auto radio = registry_->get<RadioService>();
    auto wiping = radio->wipeRadioLibrary();
    co_await std::move(wiping);
}

QCoro::Task<void> AppWipeSteps::wipeLocalAudio() {
    auto library = registry_->get<LocalAudioService>();
    LocalAudioInitOptions options;
    options.newDirectory = QString();
    options.wipeCollections = true;
    auto loading = library->init(true, std::move(options));
    co_await std::move(loading);
}

QCoro::Task<void> AppWipeSteps::resetPlayer() {
    auto player = registry_->get<PlayerService>();
    auto resetting = player->resetPlayerState();
    co_await std::move(resetting);
}

QCoro::Task<void> AppWipeSteps::wipeSettings() {
    auto settings = registry_->get<SettingsService>();
    auto wiping = settings->wipeAllSettings();
    // This service reports failure by its return value; throwing makes the step fail the way the
    // others do.
    if (!co_await std::move(wiping))
        throw std::runtime_error("The settings could not be removed completely.");
}

QCoro::Task<void> AppWipeSteps::reclaimDiskSpace() {
    auto database = registry_->get<Database>();
    auto compacting = database->reclaimDiskSpace();
    co_await std::move(compacting);
}
