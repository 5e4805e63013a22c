#pragma once

#include <QString>
#include <QUrl>

// Whether typed text names a web address the lookups can fetch: an "http" or "https" URL
// with a host. Text that merely begins with "http" ("httpx:...") is not one.
inline bool isWebUrl(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 2048 || trimmed.contains(QLatin1Char(' ')))
        return false;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}
