#pragma once

#include "platform/service_registry.h"

#include <memory>

// Puts an object the test owns into the service registry as T for the life of the guard:
// a ManualClock as the Clock, a stack ThemeController as the application's. The registry does
// not own it; a registry reset before the guard goes is fine.
template <typename T>
class Registered {
public:
    explicit Registered(T& object) : object_(&object) {
        ServiceRegistry::instance().registerInstance<T>(
            std::shared_ptr<T>(std::shared_ptr<T>(), &object));
    }
    ~Registered() {
        auto& registry = ServiceRegistry::instance();
        if (registry.peek<T>() == object_) registry.remove<T>();
    }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

private:
    T* object_;
};
