/*
 * Fetches the search port from the service registry, giving null when none was registered.
 */
#include "common/view/tiles/local_search_port.h"

#include "platform/service_registry.h"

std::shared_ptr<LocalSearchPort> LocalSearchPort::find() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<LocalSearchPort>()) return nullptr;
    return registry.get<LocalSearchPort>();
}
