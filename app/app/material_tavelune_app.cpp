#include "app/material_tavelune_app.h"

#include "app/desktop_tavelune_app.h"
#include "common/view/theme/system_appearance.h"
#include "common/view/theme/theme_controller.h"
#include "app/theme_watcher.h"
#include "platform/plugins/platform_plugins.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MaterialTaveluneApp::MaterialTaveluneApp(StateScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"materialTaveluneApp"_s);
    auto& plugins = PlatformPlugins::instance();
    // The host's appearance plugin; without one, what the palette said at start.
    appearance_ = plugins.has<SystemAppearance>() ? plugins.get<SystemAppearance>()
                                                  : std::make_shared<SystemAppearance>();
    theme_ = std::make_unique<ThemeController>();
    watcher_ = new ThemeWatcher(scope, *theme_, appearance_.get(), this);
    theme_->install(qApp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    desktop_ = new DesktopTaveluneApp(scope, this);
    layout->addWidget(desktop_);
}

MaterialTaveluneApp::~MaterialTaveluneApp() {
    // The watcher goes before the controller it feeds.
    delete watcher_;
}
