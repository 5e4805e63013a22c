/*
 * Looks the port up by its interface type in the registry.
 */
#include "local_audio/service/playlist_export_port.h"

#include "platform/service_registry.h"

std::shared_ptr<PlaylistExportPort> PlaylistExportPort::find(ServiceRegistry& services) {
    return services.find<PlaylistExportPort>();
}
