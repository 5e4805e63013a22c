#include "common/navigation/play_anywhere_port.h"

#include "platform/service_registry.h"

std::shared_ptr<PlayAnywherePort> PlayAnywherePort::find() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<PlayAnywherePort>()) return nullptr;
    return registry.get<PlayAnywherePort>();
}
