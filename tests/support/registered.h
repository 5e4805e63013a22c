#pragma once

#include "platform/service_registry.h"

#include <memory>

// Puts an object the test owns into a service registry (the process's unless given) as T
// for the life of the guard: a ManualClock as the Clock, a stack ThemeController as the
// application's. The registry does not own it; a registry reset before the guard goes is
// fine, and a given registry must outlive the guard.
template <typename T>
class Registered {
public:
    explicit Registered(T& object, ServiceRegistry& registry = ServiceRegistry::instance())
        : registry_(&registry), object_(&object) {
        registry.registerInstance<T>(std::shared_ptr<T>(std::shared_ptr<T>(), &object));
    }
    ~Registered() {
        if (registry_->peek<T>() == object_) registry_->remove<T>();
    }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

private:
    ServiceRegistry* registry_;
    T* object_;
};
