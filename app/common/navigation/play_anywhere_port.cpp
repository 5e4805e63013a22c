/*
 * Looks up the play-anywhere implementation in the service registry by its interface type.
 */
#include "common/navigation/play_anywhere_port.h"

#include "platform/service_registry.h"

std::shared_ptr<PlayAnywherePort> PlayAnywherePort::find(ServiceRegistry& services) {
    return services.find<PlayAnywherePort>();
}
