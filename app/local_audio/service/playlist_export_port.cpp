#include "local_audio/service/playlist_export_port.h"

#include "platform/service_registry.h"

std::shared_ptr<PlaylistExportPort> PlaylistExportPort::find() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<PlaylistExportPort>()) return nullptr;
    return registry.get<PlaylistExportPort>();
}
