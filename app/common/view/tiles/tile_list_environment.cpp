/*
 * Fetches the title lists' environment from the service registry, as a reference.
 */
#include "common/view/tiles/tile_list_environment.h"

#include "platform/service_registry.h"

TileListEnvironment& TileListEnvironment::in(ServiceRegistry& services) {
    return *services.get<TileListEnvironment>();
}
