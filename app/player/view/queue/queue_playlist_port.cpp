#include "player/view/queue/queue_playlist_port.h"

#include "platform/service_registry.h"

std::shared_ptr<QueuePlaylistPort> QueuePlaylistPort::find() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<QueuePlaylistPort>()) return nullptr;
    return registry.get<QueuePlaylistPort>();
}
