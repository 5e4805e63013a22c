#include "common/navigation/search_port.h"

#include "platform/service_registry.h"

std::shared_ptr<SearchPort> SearchPort::find() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<SearchPort>()) return nullptr;
    return registry.get<SearchPort>();
}
