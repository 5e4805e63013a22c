#include "platform/service_registry.h"

ServiceRegistry& ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::reset() {
    for (auto& [key, entry] : entries_) entry.cached.reset();
    entries_.clear();
    // Only the registry's own references go here; an object still held elsewhere lives on.
    while (!created_.empty()) created_.pop_back();
}
