/*
 * Fetches the notifications plugin and hands it out only after its set-up with the application's
 * identifier has finished.
 */
#include "adapters/desktop_notifier_module.h"

#include "platform/plugins/notifications_plugin.h"
#include "platform/plugins/platform_plugins.h"

const QString DesktopNotifierModule::appName = QStringLiteral("org.brimwell.Tavelune");

QCoro::Task<std::shared_ptr<NotificationsPlugin>> DesktopNotifierModule::create() const {
    auto notifier = PlatformPlugins::instance().get<NotificationsPlugin>();
    co_await notifier->setUp(appName);
    co_return notifier;
}
