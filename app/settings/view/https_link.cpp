#include "settings/view/https_link.h"

#include "common/view/stream_provider/web_url_opener.h"
#include "platform/logger.h"

using namespace Qt::StringLiterals;

bool HttpsLink::isHttps(const QUrl& url) {
    return url.isValid() && url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

bool HttpsLink::open(const QUrl& url) {
    if (!isHttps(url)) {
        // The address is left out of the log: it may carry anything.
        Logger::w(u"Not opened, not an https address"_s, u"HttpsLink"_s);
        return false;
    }
    return WebUrlOpener::open(url);
}
