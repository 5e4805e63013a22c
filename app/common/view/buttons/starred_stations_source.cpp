#include "common/view/buttons/starred_stations_source.h"

#include "platform/service_registry.h"

std::shared_ptr<StarredStationsSource> StarredStationsSource::find() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<StarredStationsSource>()) return nullptr;
    return registry.get<StarredStationsSource>();
}
