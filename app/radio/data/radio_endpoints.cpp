/*
 * Builds the production addresses for directory and cover-art lookups; the time-outs and the body
 * limit keep the struct's defaults.
 */
#include "radio/data/radio_endpoints.h"

using namespace Qt::StringLiterals;

RadioEndpoints RadioEndpoints::production() {
    RadioEndpoints e;
    e.resolverUrl = QUrl(u"https://cloudflare-dns.com/dns-query"_s);
    e.pooledName = u"all.api.radio-browser.info"_s;
    // Only scheme and host are set, so the port stays HTTPS's default.
    e.hostBaseUrl = [](const QString& host) {
        QUrl url;
        url.setScheme(u"https"_s);
        url.setHost(host);
        return url;
    };
    e.musicBrainzUrl = QUrl(u"https://musicbrainz.org"_s);
    e.coverArtArchiveUrl = QUrl(u"https://coverartarchive.org"_s);
    e.projectPageUrl = u"https://github.com/tavelune/tavelune"_s;
    return e;
}
