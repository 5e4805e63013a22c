#pragma once

#include <QStringList>

enum class PodcastUpdateType { update, remove };

// One request to the podcast update check: look for new episodes of the feeds (all
// subscriptions when empty), or take their update marks away.
struct PodcastUpdateCapsule {
    PodcastUpdateType type = PodcastUpdateType::update;
    QStringList feedUrls{};

    bool operator==(const PodcastUpdateCapsule&) const = default;
};
