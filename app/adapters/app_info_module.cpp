/*
 * Asks the platform's package-info plugin for its data and hands the result out as a shared
 * object.
 */
#include "adapters/app_info_module.h"

#include "platform/plugins/platform_plugins.h"

QCoro::Task<std::shared_ptr<PackageInfo>> AppInfoModule::info() const {
    auto plugin = PlatformPlugins::instance().get<PackageInfoPlugin>();
    co_return std::make_shared<PackageInfo>(co_await plugin->fromPlatform());
}
