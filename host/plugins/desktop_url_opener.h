#pragma once

#include "platform/plugins/url_opener_plugin.h"

// Opens addresses through the desktop.
class DesktopUrlOpener : public UrlOpenerPlugin {
public:
    bool openUrl(const QUrl& url) override;
};
