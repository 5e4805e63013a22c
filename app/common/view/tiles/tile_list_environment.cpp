#include "common/view/tiles/tile_list_environment.h"

#include "platform/service_registry.h"

TileListEnvironment& TileListEnvironment::instance() {
    return *ServiceRegistry::instance().get<TileListEnvironment>();
}
