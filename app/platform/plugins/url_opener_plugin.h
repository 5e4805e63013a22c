#pragma once

#include <QUrl>

// Opens addresses in the user's browser or in the application the system chooses.
class UrlOpenerPlugin {
public:
    virtual ~UrlOpenerPlugin() = default;
    // False when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;
};
