#pragma once

#include "common/view/theme/theme_selection.h"
#include "platform/state/state_scope.h"
#include "player/manager/player_color_manager.h"
#include "settings/manager/settings_manager.h"

#include <QWidget>

class DesktopTaveluneApp;

// Chooses the theme's seed: the player colour, else the custom colour, else the system's
// accent colour (each as its setting allows), and holds the routed application.
class MaterialTaveluneApp : public QWidget {
    Q_OBJECT
public:
    explicit MaterialTaveluneApp(StateScope& scope, QWidget* parent = nullptr);
    ~MaterialTaveluneApp() override;

    DesktopTaveluneApp* desktopApp() const { return desktop_; }
    // The seed inputs as they are now.
    ThemeInputs accentInputs() const;

private:
    void update();

    StateScope& scope_;
    DesktopTaveluneApp* desktop_ = nullptr;
    Watch<PlayerColorManager> playerColor_;
    Watch<SettingsBoolManager> usePlayerColor_;
    Watch<SettingsBoolManager> useCustomThemeColor_;
    Watch<SettingsIntManager> customThemeColor_;
    QMetaObject::Connection accentConnection_;
};
