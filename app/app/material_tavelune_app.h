#pragma once

#include <QWidget>

#include <memory>

class DesktopTaveluneApp;
class StateScope;
class SystemAppearance;
class ThemeController;
class ThemeWatcher;

// Themes the application from the player colour, the colour settings and the desktop's
// accent colour and dark preference, and holds the routed application.
class MaterialTaveluneApp : public QWidget {
    Q_OBJECT
public:
    explicit MaterialTaveluneApp(StateScope& scope, QWidget* parent = nullptr);
    ~MaterialTaveluneApp() override;

    DesktopTaveluneApp* desktopApp() const { return desktop_; }
    ThemeController& themeController() const { return *theme_; }

private:
    std::shared_ptr<SystemAppearance> appearance_;
    std::shared_ptr<ThemeController> theme_;
    ThemeWatcher* watcher_ = nullptr;
    DesktopTaveluneApp* desktop_ = nullptr;
};
