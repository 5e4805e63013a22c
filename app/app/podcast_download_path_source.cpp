/*
 * Answers the player's path lookups from the podcast service, and with none while that service has
 * not been created.
 */
#include "app/podcast_download_path_source.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

std::optional<QString> PodcastDownloadPathSource::getDownloadPath(
    const std::optional<Audio>& audio) {
    if (!registry_->isCreated<PodcastService>()) return std::nullopt;
    return registry_->get<PodcastService>()->getDownloadPath(audio);
}
