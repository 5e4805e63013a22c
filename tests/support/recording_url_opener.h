#pragma once

#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/url_opener_plugin.h"

#include <QList>

#include <memory>

// Stands in for the browser while it lives: the addresses the application opens land in
// `opened`.
class RecordingUrlOpener : public UrlOpenerPlugin {
public:
    bool openUrl(const QUrl& url) override {
        opened << url;
        return true;
    }
    QList<QUrl> opened;

    // Registered as the application's opener until the guard goes.
    class Installed {
    public:
        Installed() : opener(std::make_shared<RecordingUrlOpener>()) {
            PlatformPlugins::instance().registerPlugin<UrlOpenerPlugin>(
                QStringLiteral("url_opener"), opener);
        }
        ~Installed() { PlatformPlugins::instance().remove<UrlOpenerPlugin>(); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        std::shared_ptr<RecordingUrlOpener> opener;
    };
};
