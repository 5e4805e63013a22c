/*
 * Opens an address through the registered plugin.
 */
#include "platform/plugins/url_opener_plugin.h"

#include "platform/logger.h"
#include "platform/plugins/platform_plugins.h"

using namespace Qt::StringLiterals;

bool UrlOpenerPlugin::open(const QUrl& url) {
    auto& plugins = PlatformPlugins::instance();
    // Asked first because get() throws when nothing is registered; here that case is logged and
    // reported as false.
    if (!plugins.has<UrlOpenerPlugin>()) {
        Logger::w(u"No URL opener, not opened: "_s + url.toString(), u"UrlOpenerPlugin"_s);
        return false;
    }
    return plugins.get<UrlOpenerPlugin>()->openUrl(url);
}
