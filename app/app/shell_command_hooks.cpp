/*
 * Looks the hooks up in the service registry afresh at each call.
 */
#include "app/shell_command_hooks.h"

#include "platform/service_registry.h"

std::shared_ptr<ShellCommandHooks> ShellCommandHooks::registered() {
    auto& registry = ServiceRegistry::instance();
    return registry.find<ShellCommandHooks>();
}
