/*
 * Lets only http and https addresses with a host through to the platform's opener; both open
 * overloads end in the same check.
 */
#include "common/view/stream_provider/web_url_opener.h"

#include "platform/logger.h"
#include "platform/plugins/url_opener_plugin.h"

using namespace Qt::StringLiterals;

bool WebUrlOpener::isWebUrl(const QUrl& url) {
    // The host test also turns away text without a scheme, which QUrl parses as a relative path.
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
    UrlOpenerPlugin::open(url);
    return true;
}
