#include "app/material_tavelune_app.h"

#include "app/desktop_tavelune_app.h"
#include "app/theme_watcher.h"
#include "common/view/theme/system_appearance.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_fade.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/service_registry.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MaterialTaveluneApp::MaterialTaveluneApp(StateScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"materialTaveluneApp"_s);
    auto& plugins = PlatformPlugins::instance();
    // The host's appearance plugin; without one, what the palette said at start.
    appearance_ = plugins.has<SystemAppearance>() ? plugins.get<SystemAppearance>()
                                                  : std::make_shared<SystemAppearance>();
    theme_ = std::make_shared<ThemeController>();
    watcher_ = new ThemeWatcher(scope, *theme_, appearance_.get(), this);
    ServiceRegistry::instance().registerInstance(theme_);
    theme_->install(qApp);
    new ThemeFade(*theme_, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    desktop_ = new DesktopTaveluneApp(scope, this);
    layout->addWidget(desktop_);
}

MaterialTaveluneApp::~MaterialTaveluneApp() {
    // The watcher goes before the controller it feeds.
    delete watcher_;
    // Painting after this falls back to the default theme, as before the application was built.
    auto& registry = ServiceRegistry::instance();
    if (registry.peek<ThemeController>() == theme_.get()) registry.remove<ThemeController>();
}
