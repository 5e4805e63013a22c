#pragma once

#include "common/view/theme/theme_selection.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class StateScope;
class ThemeController;
class SystemAppearance;
class Subscription;

// Feeds the theme controller: watches the player colour, the colour settings, "themeIndex",
// "useVerdelTheme" and the desktop's appearance, and hands every change on at once.
class ThemeWatcher : public QObject {
    Q_OBJECT
public:
    ThemeWatcher(StateScope& scope, ThemeController& controller, SystemAppearance* appearance,
                 QObject* parent = nullptr);
    ~ThemeWatcher() override;

    ThemeInputs currentInputs() const;

private:
    void update();

    StateScope& scope_;
    QPointer<ThemeController> controller_;
    QPointer<SystemAppearance> appearance_;
    std::vector<Subscription> subscriptions_;
    bool watchesPlayerColor_ = false;
};
