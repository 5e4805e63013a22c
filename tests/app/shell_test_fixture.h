#pragma once

#include "app/app_router_factory.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/fake_player_test.h"
#include "player/player_fakes.h"
#include "player/player_test_audios.h"
#include "player/service/player_service.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

// A root scope with the player over the fake engine, and the routing manager over an
// in-memory "selectedPageId".
class ShellTestBase : public FakePlayerTest {
protected:
    void SetUp() override { startPlayer(true); }
    void TearDown() override {
        stopPlayer();
        settle();
    }
    // Reads the routing manager, saved on `pageId`, with label pages unless told otherwise.
    RoutingManager& routing(const QString& saved,
                            RoutingManager::RouterFactory factory = &labelRouter) {
        store = std::make_shared<FakePageIdStore>(saved);
        scope->overrideWith(routingManagerProvider, [this, factory] {
            return std::make_unique<RoutingManager>(store, factory);
        });
        return scope->read(routingManagerProvider);
    }

    std::shared_ptr<FakePageIdStore> store;
};
