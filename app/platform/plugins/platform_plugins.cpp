/*
 * Holds the process-wide plugin registry, built on the first call.
 */
#include "platform/plugins/platform_plugins.h"

PlatformPlugins& PlatformPlugins::instance() {
    static PlatformPlugins plugins;
    return plugins;
}
