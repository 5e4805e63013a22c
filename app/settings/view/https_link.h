#pragma once

#include <QString>
#include <QUrl>

// Links that come from outside (a release tag, a contributor's profile, the change log) open
// only as https addresses with a host: nothing else reaches the browser.
class HttpsLink {
public:
    static bool isHttps(const QUrl& url);
    // Opens the address when it is one; false (and logged) otherwise.
    static bool open(const QUrl& url);
    static bool open(const QString& text) { return open(QUrl(text.trimmed(), QUrl::StrictMode)); }
};
