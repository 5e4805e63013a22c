/*
 * Finds the dialog hooks in the service registry by their type.
 */
#include "local_audio/view/library_dialog_hooks.h"

#include "platform/service_registry.h"

std::shared_ptr<LibraryDialogHooks> LibraryDialogHooks::registered(ServiceRegistry& services) {
    return services.find<LibraryDialogHooks>();
}
