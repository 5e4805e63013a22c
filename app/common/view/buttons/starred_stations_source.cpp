/*
 * Looks up the starred stations source by its type in the service registry.
 */
#include "common/view/buttons/starred_stations_source.h"

#include "platform/service_registry.h"

std::shared_ptr<StarredStationsSource> StarredStationsSource::find(ServiceRegistry& services) {
    return services.find<StarredStationsSource>();
}
