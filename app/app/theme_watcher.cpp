/*
 * Gathers the theme's inputs from the settings, the player colour and the desktop's appearance,
 * and passes them to the theme controller. The subscriptions made in the constructor lead to one
 * update, which ignores the changed value and reads the whole set afresh, so the controller gets a
 * complete snapshot. The player colour is optional, and a flag set at construction decides whether
 * it is read later.
 */
#include "app/theme_watcher.h"

#include "common/data/preference_keys.h"
#include "common/view/theme/system_appearance.h"
#include "common/view/theme/theme_controller.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "player/manager/player_color_manager.h"
#include "settings/manager/settings_manager.h"

using namespace Qt::StringLiterals;

ThemeWatcher::ThemeWatcher(StateScope& scope, ThemeController& controller,
                           SystemAppearance* appearance, QObject* parent)
    : QObject(parent), scope_(scope), controller_(&controller), appearance_(appearance) {
    auto onChange = [this](const auto&, const auto&) { update(); };
    for (const QString& key : {PreferenceKeys::usePlayerColor, PreferenceKeys::useCustomThemeColor,
                               PreferenceKeys::useVerdelTheme})
        subscriptions_.push_back(scope_.listen(settingsBoolManagerProvider(key), onChange));
    for (const QString& key : {PreferenceKeys::customThemeColor, PreferenceKeys::themeIndex})
        subscriptions_.push_back(scope_.listen(settingsIntManagerProvider(key), onChange));
    try {
        subscriptions_.push_back(scope_.listen(playerColorManagerProvider, onChange));
        // Set after the subscription stands: a throw from listen leaves it false, and
        // currentInputs then skips the provider.
        watchesPlayerColor_ = true;
    } catch (...) {
        // No player (yet): the theme follows the other sources.
        Logger::w(
            u"Theme without the player colour: "_s + Logger::describe(std::current_exception()),
            u"ThemeWatcher"_s);
    }
    if (appearance_) connect(appearance_, &SystemAppearance::changed, this, &ThemeWatcher::update);
    // Gives the controller a first set of inputs without waiting for a change.
    update();
}

// Defaulted here because the header only declares Subscription, and destroying the vector needs
// the full type.
ThemeWatcher::~ThemeWatcher() = default;

ThemeInputs ThemeWatcher::currentInputs() const {
    ThemeInputs in;
    in.usePlayerColor =
        scope_.read(settingsBoolManagerProvider(PreferenceKeys::usePlayerColor)).state();
    in.useCustomThemeColor =
        scope_.read(settingsBoolManagerProvider(PreferenceKeys::useCustomThemeColor)).state();
    in.useVerdelTheme =
        scope_.read(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme)).state();
    in.customThemeColor =
        scope_.read(settingsIntManagerProvider(PreferenceKeys::customThemeColor)).state();
    // The index is held within -1 to 1000 before it is narrowed to int: 5000000000 becomes 1000
    // and -7 becomes -1.
    if (auto index = scope_.read(settingsIntManagerProvider(PreferenceKeys::themeIndex)).state())
        in.themeIndex = static_cast<int>(std::clamp<qint64>(*index, -1, 1000));
    if (watchesPlayerColor_) in.playerColor = scope_.read(playerColorManagerProvider).state();
    if (appearance_) {
        in.systemIsDark = appearance_->prefersDark();
        in.systemAccent = appearance_->accentColor();
    }
    return in;
}

void ThemeWatcher::update() {
    // The QPointer turns null when the controller is deleted, so a late change does nothing.
    if (controller_) controller_->setInputs(currentInputs());
}
