#include "app/material_tavelune_app.h"

#include "app/desktop_tavelune_app.h"
#include "common/logging/logger.h"
#include "platform/plugins/accent_color_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "player/manager/player_color_manager.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/preference_keys.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
std::shared_ptr<AccentColorPlugin> accentPlugin() {
    auto& plugins = PlatformPlugins::instance();
    return plugins.has<AccentColorPlugin>() ? plugins.get<AccentColorPlugin>() : nullptr;
}
}  // namespace

MaterialTaveluneApp::MaterialTaveluneApp(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"materialTaveluneApp"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    desktop_ = new DesktopTaveluneApp(scope, this);
    layout->addWidget(desktop_);

    const auto changed = [this] { update(); };
    playerColor_ = scope.watch(playerColorManagerProvider, changed);
    usePlayerColor_ = scope.watch(settingsBoolManagerProvider(PreferenceKeys::usePlayerColor), changed);
    useCustomThemeColor_ = scope.watch(settingsBoolManagerProvider(PreferenceKeys::useCustomThemeColor), changed);
    customThemeColor_ = scope.watch(settingsIntManagerProvider(PreferenceKeys::customThemeColor), changed);
    if (auto accent = accentPlugin())
        accentConnection_ = connect(accent.get(), &AccentColorPlugin::accentColorChanged, this, changed);
    update();
}

MaterialTaveluneApp::~MaterialTaveluneApp() { disconnect(accentConnection_); }

ThemeInputs MaterialTaveluneApp::accentInputs() const {
    ThemeInputs inputs;
    inputs.playerColor = playerColor_.state();
    inputs.usePlayerColor = usePlayerColor_.state();
    inputs.useCustomThemeColor = useCustomThemeColor_.state();
    inputs.customThemeColor = customThemeColor_.state();
    if (auto accent = accentPlugin()) inputs.systemAccent = accent->accentColor();
    return inputs;
}

void MaterialTaveluneApp::update() { desktop_->setAccentInputs(accentInputs()); }
