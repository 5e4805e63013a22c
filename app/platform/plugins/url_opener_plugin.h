#pragma once

#include <QUrl>

// Opens addresses in the user's browser or in the application the system chooses.
class UrlOpenerPlugin {
public:
    virtual ~UrlOpenerPlugin() = default;
    // False when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;

    // The one way the application opens an address: through the plugin the host (or a test)
    // registered. False, and logged, when none is.
    static bool open(const QUrl& url);
};
