/*
 * Finds the port by its type among the registered services.
 */
#include "player/view/queue/queue_playlist_port.h"

#include "platform/service_registry.h"

std::shared_ptr<QueuePlaylistPort> QueuePlaylistPort::find(ServiceRegistry& services) {
    return services.find<QueuePlaylistPort>();
}
