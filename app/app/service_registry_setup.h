#pragma once

#include "common/data/outside_endpoints.h"
#include "platform/service_registry.h"
#include "player/engine/mpv_engine_options.h"

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class SecureStore;

// What the set-up takes from outside the registry.
struct ServiceRegistryConfig {
    MpvEngineOptions engineOptions;
    // The platform's credential store of the settings; the system keychain when empty.
    std::function<std::shared_ptr<SecureStore>()> secureStore;
    // Where every outside service is found.
    OutsideEndpoints endpoints;
};

// Fills the registry in its fixed order. The numbers in the source are the places in that
// order; a service that does not exist yet gets its registration in its place when it
// arrives. The awaited steps run one after another; the first failure ends the set-up and
// no later registration is made.
class ServiceRegistrySetup {
public:
    static QCoro::Task<void> init(ServiceRegistry& registry, ServiceRegistryConfig config = {});
    // The tag of the set-up's log entries.
    static const QString tag;
};

// Runs the set-up on the process-wide registry (once, from the root view).
QCoro::Task<void> configureDependencies();
