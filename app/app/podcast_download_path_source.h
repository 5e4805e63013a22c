#pragma once

#include "player/service/download_path_source.h"

class ServiceRegistry;

// The player's view of the podcast downloads. The player is built at start-up, the podcast
// service (and its settings) only when first needed: until then no downloads were loaded,
// so every episode streams.
class PodcastDownloadPathSource : public DownloadPathSource {
public:
    explicit PodcastDownloadPathSource(ServiceRegistry& registry) : registry_(&registry) {}
    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override;

private:
    ServiceRegistry* registry_;
};
