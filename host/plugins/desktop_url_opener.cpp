#include "plugins/desktop_url_opener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    // Only web and mail addresses: a file or other scheme could start a program.
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https") &&
        scheme != QStringLiteral("mailto"))
        return false;
    return QDesktopServices::openUrl(url);
}
