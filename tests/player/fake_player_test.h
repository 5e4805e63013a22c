#pragma once

#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"

#include <gtest/gtest.h>

#include <memory>

// A real PlayerService and its parts over the fake engine and DAO, and a state scope over the
// registry they are in: the base of the tests of views and managers that follow the player.
// The root scope works over the process's registry, as the application's does (the views
// also reach other features through it); any other scope over the test's own.
class FakePlayerTest : public ::testing::Test {
protected:
    // Give `dao` its saved row before this to start from a restored state.
    void startPlayer(bool rootScope) {
        player = PlayerParts::make(engine, dao, &clock);
        service = player.service;
        awaitSync(service->init());
        rootScope_ = rootScope;
        auto& registry = rootScope_ ? ServiceRegistry::instance() : services;
        player.registerAll(registry);
        scope = std::make_unique<StateScope>(registry, std::vector<StateObserver*>{});
        if (rootScope_) StateScope::setRoot(scope.get());
    }
    void stopPlayer() {
        if (rootScope_) StateScope::setRoot(nullptr);
        scope.reset();
        ServiceRegistry::instance().reset();
        services.reset();
    }

    ServiceRegistry services;
    ManualClock clock;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<FakePlayerDao> dao = std::make_shared<FakePlayerDao>();
    PlayerParts player;
    std::shared_ptr<PlayerService> service;
    std::unique_ptr<StateScope> scope;

private:
    bool rootScope_ = false;
};
