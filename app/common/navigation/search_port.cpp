/*
 * Looks up the search feature's implementation in the service registry by its interface type.
 */
#include "common/navigation/search_port.h"

#include "platform/service_registry.h"

std::shared_ptr<SearchPort> SearchPort::find(ServiceRegistry& services) {
    return services.find<SearchPort>();
}
