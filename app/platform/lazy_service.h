#pragma once

#include "platform/service_registry.h"

#include <functional>
#include <memory>
#include <utility>

// A service an object needs, looked up each time it is used rather than when the object is
// built: building a manager then neither builds its services early nor fails when one is
// absent (a page that never filters by downloads needs no download service). Tests pass
// one over their own object: LazyService<PodcastService>::of(service).
template <typename T>
class LazyService {
public:
    LazyService() = default;
    explicit LazyService(std::function<std::shared_ptr<T>()> lookUp) : lookUp_(std::move(lookUp)) {}

    // The registry must outlive every copy.
    static LazyService in(ServiceRegistry& registry) {
        return LazyService([registry = &registry] { return registry->get<T>(); });
    }
    // For a service that may be absent: null then, rather than a throw.
    static LazyService inOrNull(ServiceRegistry& registry) {
        return LazyService(
            [registry = &registry]() -> std::shared_ptr<T> { return registry->find<T>(); });
    }
    static LazyService of(std::shared_ptr<T> object) {
        return LazyService([object = std::move(object)] { return object; });
    }

    // Throws what the look-up throws (ServiceNotRegisteredException); an empty one throws
    // std::bad_function_call.
    std::shared_ptr<T> get() const { return lookUp_(); }
    std::shared_ptr<T> operator->() const { return get(); }

private:
    std::function<std::shared_ptr<T>()> lookUp_;
};
