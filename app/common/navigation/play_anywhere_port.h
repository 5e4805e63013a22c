#pragma once

#include "common/data/audio_page_type.h"

#include <QString>

#include <memory>

class ServiceRegistry;

// What the page play button needs of play-anywhere: play the list a page id names, or toggle
// pause and resume when it is the queue already. The shell registers its implementation in
// the service registry.
class PlayAnywherePort {
public:
    virtual ~PlayAnywherePort() = default;
    virtual void play(AudioPageType audioPageType, const QString& pageId) = 0;

    // The registry's implementation, or null.
    static std::shared_ptr<PlayAnywherePort> find(ServiceRegistry& services);
};
