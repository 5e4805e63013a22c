/*
 * Gets the preferences plugin from the platform's plugins and passes on the store that its
 * asynchronous load yields.
 */
#include "adapters/preferences_module.h"

#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/preferences_plugin.h"
#include "settings/service/preferences_store.h"

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesModule::preferences() const {
    auto plugin = PlatformPlugins::instance().get<PreferencesPlugin>();
    co_return co_await plugin->load();
}
