#include "common/view/stream_provider/web_url_opener.h"

#include "common/logging/logger.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/url_opener_plugin.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace {

WebUrlOpener::Opener& testOpener() {
    static WebUrlOpener::Opener opener;
    return opener;
}

}  // namespace

bool WebUrlOpener::isWebUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

bool WebUrlOpener::open(const QString& text) {
    return open(QUrl(text.trimmed()));
}

bool WebUrlOpener::open(const QUrl& url) {
    if (!isWebUrl(url)) {
        Logger::w(u"Not opened, not a web address: "_s + url.toString(), u"WebUrlOpener"_s);
        return false;
    }
    if (const auto& opener = testOpener()) {
        opener(url);
    } else if (PlatformPlugins::instance().has<UrlOpenerPlugin>()) {
        PlatformPlugins::instance().get<UrlOpenerPlugin>()->openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
    return true;
}

void WebUrlOpener::setOpenerForTest(Opener opener) { testOpener() = std::move(opener); }
