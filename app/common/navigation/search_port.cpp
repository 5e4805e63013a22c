#include "common/navigation/search_port.h"

#include "platform/service_registry.h"

std::shared_ptr<SearchPort> SearchPort::find(ServiceRegistry& services) {
    if (!services.isRegistered<SearchPort>()) return nullptr;
    return services.get<SearchPort>();
}
