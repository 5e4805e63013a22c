#include "local_audio/view/library_dialog_hooks.h"

#include "platform/service_registry.h"

std::shared_ptr<LibraryDialogHooks> LibraryDialogHooks::registered() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<LibraryDialogHooks>()) return nullptr;
    return registry.get<LibraryDialogHooks>();
}
