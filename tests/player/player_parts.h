/*
 * Builds PlayerService with its state store, colour tracker and pause timer over one engine, and
 * keeps a shared pointer to each. Tests call make first, then await init on the service
 * themselves. Those that use managers also call registerAll, so that the managers find the very
 * objects the test holds.
 */
#pragma once

#include "common/service/cover_source.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "player/data/player_options.h"
#include "player/engine/player_engine.h"
#include "player/persistence/player_dao.h"
#include "player/service/download_path_source.h"
#include "player/service/pause_timer.h"
#include "player/service/player_color_tracker.h"
#include "player/service/player_service.h"
#include "player/service/player_state_store.h"
#include "player/service/title_reporter.h"

#include <memory>

// PlayerService and its parts over one engine, wired as the start-up wires them.
struct PlayerParts {
    std::shared_ptr<PlayerStateStore> store;
    std::shared_ptr<PlayerColorTracker> colors;
    std::shared_ptr<PauseTimer> pauseTimer;
    std::shared_ptr<PlayerService> service;

    // Sources may be left out; the pointers are then null and the options keep their defaults.
    struct Sources {
        std::shared_ptr<TitleReporter> reporter;
        std::shared_ptr<CoverSource> covers;
        std::shared_ptr<DownloadPathSource> downloads;
        PlayerOptions options;
    };

    static PlayerParts make(std::shared_ptr<PlayerEngine> engine, std::shared_ptr<PlayerDao> dao,
                            Clock* clock, Sources sources = {}) {
        PlayerParts parts;
        parts.store = std::make_shared<PlayerStateStore>(std::move(dao));
        parts.colors = std::make_shared<PlayerColorTracker>(sources.covers);
        // The engine is copied here and moved only into the service below, so the timer has to be
        // built first. Both then act on the same engine.
        parts.pauseTimer = std::make_shared<PauseTimer>(engine, clock);
        parts.service = std::make_shared<PlayerService>(
            std::move(engine), parts.store, parts.colors, parts.pauseTimer, sources.reporter,
            sources.covers, sources.downloads, sources.options, clock);
        return parts;
    }

    // What the managers look up, in the process's registry or a test's own.
    void registerAll() const { registerAll(ServiceRegistry::instance()); }
    // Needs parts that came from make, as a default PlayerParts holds null pointers.
    void registerAll(ServiceRegistry& registry) const {
        registry.registerInstance<PlayerService>(service);
        registry.registerInstance<PlayerStateStore>(store);
        registry.registerInstance<PlayerColorTracker>(colors);
        registry.registerInstance<PauseTimer>(pauseTimer);
    }
};
