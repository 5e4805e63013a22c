#include "common/view/buttons/starred_stations_source.h"

#include "platform/service_registry.h"

std::shared_ptr<StarredStationsSource> StarredStationsSource::find(ServiceRegistry& services) {
    if (!services.isRegistered<StarredStationsSource>()) return nullptr;
    return services.get<StarredStationsSource>();
}
