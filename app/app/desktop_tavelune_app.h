#pragma once

#include "common/view/theme/theme_selection.h"
#include "platform/state/state_scope.h"

#include <QWidget>

#include <memory>

#include "settings/manager/settings_manager.h"
class ThemeController;

// The routed application: theme family and mode from the settings on the seed it is given,
// and the window's content below its own title bar.
class DesktopTaveluneApp : public QWidget {
    Q_OBJECT
public:
    explicit DesktopTaveluneApp(StateScope& scope, QWidget* parent = nullptr);
    ~DesktopTaveluneApp() override;

    // The seed inputs chosen by MaterialTaveluneApp.
    void setAccentInputs(const ThemeInputs& accent);
    // Everything the theme is chosen from now.
    const ThemeInputs& themeInputs() const { return inputs_; }
    ThemeController& themeController() const { return *theme_; }
    QWidget* contentArea() const { return contentArea_; }

    // Whether the desktop's own palette (before ours) is dark: "follow the system".
    static bool systemIsDark();

private:
    void update();

    StateScope& scope_;
    ThemeInputs accent_;
    ThemeInputs inputs_;
    std::unique_ptr<ThemeController> theme_;
    Watch<SettingsIntManager> themeIndex_;
    Watch<SettingsBoolManager> useVerdelTheme_;
    QWidget* contentArea_ = nullptr;
};
