#include "player/view/queue/queue_playlist_port.h"

#include "platform/service_registry.h"

std::shared_ptr<QueuePlaylistPort> QueuePlaylistPort::find(ServiceRegistry& services) {
    if (!services.isRegistered<QueuePlaylistPort>()) return nullptr;
    return services.get<QueuePlaylistPort>();
}
